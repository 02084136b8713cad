#include "src/screens/random_popup/VideoCallNotificationView.h"

#include "host/assets/Media.h"
#include "host/effects/Haptics.h"
#include "host/media/SoundManager.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "src/core/AssetLoader.h"
#include "src/core/AssetTag.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

constexpr std::string_view BridgeUser = "the incoming video-call banner";

bool UseCartoon(const SoundConfig& config)
{
    return config.haveCartoon
        && GameSingleton::RequireBridge(BridgeUser)
               .GetRemoteConfigBoolValue(std::string(RemoteConfigKeys::AVATAR_TYPE));
}

// n = 0 never, -1 on every reject, otherwise on every multiple of n.
bool IsInterDue(int32_t count, int32_t n)
{
    if (n == 0) {
        return false;
    }
    if (n == -1) {
        return true;
    }
    return count % n == 0;
}

} // namespace

void VideoCallNotificationView::Init(host::UIPopup& popup)
{
    _popup = host::Ref<host::UIPopup>(&popup);
    const host::Ref<VideoCallNotificationView> self(this);
    if (host::Button* reject = rejectButton.Get()) {
        reject->onClick.AddListener([self] {
            if (VideoCallNotificationView* live = self.Get()) {
                live->OnReject();
            }
        });
    }
    if (host::Button* accept = acceptButton.Get()) {
        accept->onClick.AddListener([self] {
            if (VideoCallNotificationView* live = self.Get()) {
                live->OnAccept();
            }
        });
    }
}

void VideoCallNotificationView::SetData(const SoundConfig& config)
{
    _soundConfig = config;
    if (host::Text* name = nameLocalize.Get()) {
        name->SetTerm(CharacterTerm(config));
    }
    SetVisual(config);
    SetBlurBg().Forget();
}

void VideoCallNotificationView::SetVisual(const SoundConfig& config)
{
    ShowPicture(icon.Get(), UseCartoon(config) ? config.iconCartoon : config.iconBtn);
}

host::Task<void> VideoCallNotificationView::SetBlurBg()
{
    const host::Ref<host::Image> image = bgImage;
    if (!image) {
        co_return;
    }
    image->SetSprite(std::nullopt);
    std::string key = "bgPath" + std::to_string(_soundConfig.id);
    if (UseCartoon(_soundConfig)) {
        key += "cartoon";
    }
    std::shared_ptr<const host::Sprite> sprite;
    try {
        sprite = co_await ServiceLocator::Instance().Resolve<AssetLoader>()->LoadSprite(key, AssetTag::GameplayScene);
    } catch (const std::exception& error) {
        // The layout rings without a background.
        DLog::LogError("Cant load background " + key + ": " + error.what());
    }
    // The popup may have closed and taken the layout with it during the load.
    if (host::Image* live = image.Get()) {
        live->SetSprite(sprite ? std::optional<host::Sprite>(*sprite) : std::nullopt);
    }
}

void VideoCallNotificationView::Active()
{
    host::SoundManager::StopMusic();
    if (ringtonAudioClip) {
        host::SoundManager::SfxOptions loop;
        loop.loop = true;
        host::SoundManager::PlaySfx(ringtonAudioClip, std::move(loop));
    }
    _isActive = true;
    Vibrate().Forget();
    if (isFullScreen) {
        ServiceLocator::Instance().Resolve<AdsHelper>()->HideRectAds();
    }
}

host::Task<void> VideoCallNotificationView::Vibrate()
{
    const host::Ref<VideoCallNotificationView> self(this);
    for (int pulse = 0; pulse < MAX_PULSES; ++pulse) {
        VideoCallNotificationView* live = self.Get();
        if (live == nullptr || !live->_isActive) {
            co_return;
        }
        host::Haptics::PlayConstant(PULSE_AMPLITUDE, PULSE_FREQUENCY, PULSE_DURATION);
        co_await host::Delay(PULSE_INTERVAL);
    }
}

void VideoCallNotificationView::Deactive()
{
    _isActive = false;
    host::SoundManager::StopAllSfx();
    if (isFullScreen) {
        auto ads = ServiceLocator::Instance().Resolve<AdsHelper>();
        ads->CacheLastAds();
        ads->ShowLastAds();
    }
}

void VideoCallNotificationView::OnReject()
{
    if (host::UIPopup* popup = _popup.Get()) {
        popup->Hide();
    }
    if (!isFullScreen) {
        return;
    }
    IZelvoBridge& bridge = GameSingleton::RequireBridge(BridgeUser);
    const bool showInter
        = bridge.GetRemoteConfigBoolValue(std::string(RemoteConfigKeys::INTER_DECLINE_FULLSCREEN_INCOMING_CALL));
    GameSingleton& root = GameSingleton::Instance();
    // Counted also while the interstitial is switched off, so that switching
    // it on later in the run takes up the count where it stands.
    ++root.countReject;
    if (!showInter) {
        return;
    }
    const int32_t every
        = bridge.GetRemoteConfigIntValue(std::string(RemoteConfigKeys::INTER_AFTER_REJECT_CALL_NOTIFICATION));
    if (IsInterDue(root.countReject, every)) {
        ServiceLocator::Instance().Resolve<AdsHelper>()->ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE);
        // Reset whether or not an interstitial was ready to play.
        root.countReject = 0;
    }
}

void VideoCallNotificationView::OnAccept()
{
    DLog::Log("Accept Call");
    AcceptPick(_soundConfig, _popup);
}

} // namespace prankcall
