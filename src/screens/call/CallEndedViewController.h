#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/media/AudioClip.h"
#include "host/schedule/Task.h"
#include "src/data/SoundConfig.h"
#include "src/screens/shared/SpritesUi.h"

#include <memory>
#include <vector>

namespace host {
class Button;
class GameObject;
class Image;
class Text;
class UIView;
} // namespace host

namespace prankcall {

class PositionBaseOnBannerType;
class SettingController;

// Closes every fake video call: avatar and name, the end-call sound, the
// ended-call count, the rating popup once when enough calls have ended, the
// ads, and a return button to the video-call character list. Starting to hide
// releases the call's media.
class CallEndedViewController : public host::Component {
public:
    static constexpr int RatePopupBaseOrder = 3276;

    // Editor fields.
    host::Ref<host::Button> returnViewButton;
    std::vector<SpritesUi> spritesUis;
    host::Ref<host::Image> soundVisual;
    host::Ref<host::Image> imageBG;
    host::Ref<host::Text> characterName;
    host::AudioClipRef audioEndCall;
    host::Ref<host::GameObject> topUIGroup;
    host::Ref<PositionBaseOnBannerType> bottomView;

    // Sets the screen up for the ended call and counts it.
    void Init(SoundConfig soundConfig);
    void OnClickBack();

    const SoundConfig& CurrentSoundConfig() const { return _soundConfig; }

protected:
    void Awake() override;

private:
    void OnShowStarted();
    void ActionOnShow();
    bool ShowRatingPopup();
    void ShowAds();
    void OnHideStarted();
    void SetVisual(const SoundConfig& soundConfig);
    void SetUpUi();
    host::Task<void> SetBlurBg();

    SoundConfig _soundConfig;
    host::Ref<host::UIView> viewRef;
    std::weak_ptr<SettingController> _settingController;
};

} // namespace prankcall
