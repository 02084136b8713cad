#pragma once

#include <cstdint>

namespace host {
class UIView;
} // namespace host

namespace prankcall {

// What the views of the three call screens share.
namespace call_screens {

// "open_scene" with the in-call screen's id.
void ReportCallScene();
// Shows the character list as it was last set up, then hides `view` at once.
void BackToCharacterList(host::UIView& view);
// 1991 after the character list, else 9999.
int32_t CallInterAdsCode();

} // namespace call_screens

} // namespace prankcall
