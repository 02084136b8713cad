#pragma once

#include "src/ui/CustomViewShowAds.h"

namespace prankcall {

// The background picker screen's view: a main screen with no id of its own
// that shows an interstitial (or reports a lost connection) when it becomes
// visible.
class SelectBackgroundUIView : public CustomViewShowAds { };

} // namespace prankcall
