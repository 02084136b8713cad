#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "src/data/SoundConfig.h"

#include <cstdint>

namespace host {
class Button;
class Image;
class Text;
class UIPopup;
} // namespace host

namespace prankcall {

// Offers a rewarded video that unlocks one character. The unlock button asks
// for the video and closes the popup at once; only a completed video unlocks
// the character, after the popup is gone.
class UnlockNewWeaponPopup : public host::Component {
public:
    // Editor fields.
    host::Ref<host::Button> closeButton;
    host::Ref<host::Button> unlockButton;
    host::Ref<host::Text> gunName;
    host::Ref<host::Image> gunVisual;

    host::Ref<host::UIPopup> _popupRef;
    int32_t _gunId = 0;
    SoundType _type = SoundType::FAKECALLVIDEO;

    void Init(const SoundConfig& gunConfig);

protected:
    void Start() override;

private:
    void OnUnlock();
    void Hide();
};

} // namespace prankcall
