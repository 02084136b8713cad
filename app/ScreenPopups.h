#pragma once

namespace prankcall {

// Registers the prank screens' own popups with the popup catalogue: the
// background picker ("SelectBackGroundUIPopup") with its row template, and
// the background unlock popup ("UnlockBackgroundPopup") and the character
// unlock popup of the older character grid ("UnlockNewWeaponPopup").
void RegisterScreenPopups();

} // namespace prankcall
