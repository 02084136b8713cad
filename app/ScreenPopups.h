#pragma once

namespace prankcall {

// Registers the prank screens' own popups with the popup catalogue: the
// background picker ("SelectBackGroundUIPopup") with its row template, and
// the background unlock popup ("UnlockBackgroundPopup").
void RegisterScreenPopups();

} // namespace prankcall
