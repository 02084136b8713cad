/*
 * Turns a character's settings into the asset keys and text terms the call screens need, and lays
 * out their ads. Nothing is kept between calls: remote values are read through the root object's
 * bridge each time they are needed.
 */
#include "src/screens/call/CallScreenServices.h"

#include "host/assets/Assets.h"
#include "host/engine/GameObject.h"
#include "host/ui/Image.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/ui/PositionBaseOnBannerType.h"

#include <stdexcept>

namespace prankcall::call_screens {

bool RemoteBool(std::string_view key)
{
    return GameSingleton::RequireBridge(BridgeUser).GetRemoteConfigBoolValue(std::string(key));
}

int RemoteInt(std::string_view key)
{
    return GameSingleton::RequireBridge(BridgeUser).GetRemoteConfigIntValue(std::string(key));
}

std::optional<host::Sprite> AvatarOf(const SoundConfig& config)
{
    // The remote switch is read only for a character with a cartoon. If the cartoon is chosen but
    // its key is empty, the result is no avatar; the button picture does not step in.
    const bool cartoon = config.haveCartoon && RemoteBool(RemoteConfigKeys::AVATAR_TYPE);
    const std::string& key = cartoon ? config.iconCartoon : config.iconBtn;
    if (key.empty()) {
        return std::nullopt;
    }
    return host::Assets::SpriteOf(key);
}

// Character 7 gives "bgPath7cartoon" when it has a cartoon and avatarType is true, and "bgPath7"
// otherwise.
std::string BackgroundKeyOf(const SoundConfig& config, bool avatarType)
{
    return "bgPath" + std::to_string(config.id) + (config.haveCartoon && avatarType ? "cartoon" : "");
}

std::string NameTermOf(const SoundConfig& config)
{
    return "key_FAKECALLVIDEO_" + std::to_string(config.id);
}

std::string CallClipPath(const SoundConfig& config)
{
    return "Videos/Video_" + std::to_string(config.id);
}

void ShowDecoration(host::Image* picture, bool seasonal)
{
    if (picture == nullptr || picture->GetGameObject().ChildCount() == 0) {
        return;
    }
    picture->GetGameObject().Child(0).SetActive(seasonal);
}

void LayOutAds(const AdLayout& layout, PositionBaseOnBannerType* bottomView, host::GameObject* topUIGroup)
{
    const auto ads = ServiceLocator::Instance().Resolve<AdsHelper>();
    // Ads left up by an earlier screen go first. The lower panel is then placed by the banner type
    // of the same screen id that the banner was shown for.
    ads->HideRectAndBanner();
    ads->ShowBanner(layout.screenId);
    if (bottomView != nullptr) {
        bottomView->SetTypeAndRefreshPosition(ads->GetBannerType(layout.screenId));
    }
    float top = layout.topWithoutFreeRect;
    if (RemoteBool(layout.freeRectKey)) {
        GameSingleton::RequireBridge(BridgeUser).ShowFreeMrec("centered", layout.freeRectOffset);
        top = layout.topWithFreeRect;
    }
    if (topUIGroup != nullptr) {
        topUIGroup->Rect().anchoredPosition.y = top;
    }
}

} // namespace prankcall::call_screens
