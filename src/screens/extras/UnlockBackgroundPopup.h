#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

#include <cstdint>

namespace host {
class Button;
class Image;
class UIPopup;
} // namespace host

namespace prankcall {

struct BackgroundConfig;

// Offers a rewarded video that unlocks one background. The unlock button
// asks for the video and closes the popup at once; only a completed video
// publishes the unlock, after the popup is gone.
class UnlockBackgroundPopup : public host::Component {
public:
    // Editor fields.
    host::Ref<host::Button> closeButton;
    host::Ref<host::Button> unlockButton;
    host::Ref<host::Image> bgImage;

    host::Ref<host::UIPopup> _popupRef;
    int32_t _bgId = 0;

    void Init(const BackgroundConfig& config);

protected:
    void Start() override;

private:
    void OnUnlock();
    void Hide();
};

} // namespace prankcall
