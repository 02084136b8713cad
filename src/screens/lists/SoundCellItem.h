#pragma once

#include "host/assets/Media.h"
#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "src/bridge/AdsViewsFwd.h"
#include "src/data/SoundConfig.h"

#include <optional>
#include <vector>

namespace host {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class UIView;
} // namespace host

namespace prankcall {

// One tile of the character list: a character with its picture, name and
// lock mark, or an ad tile holding the native-ad slot and its
// cross-promotion placeholder. Tiles are recycled with their rows: a binding
// leaves whatever it does not set as the previous binding left it; an ad
// tile other than 6 and 21 keeps the tap area of the earlier binding, and a
// tap on it publishes the ad entry as a pick.
class SoundCellItem : public host::Component {
public:
    using FakeAdsView = Scipts::Services::AdsNative::Views::FakeAdsView;
    using AdsNativeView = Scipts::Services::AdsNative::Views::AdsNativeView;

    // Ad tiles that show their open button: the list treats their entry as a
    // call pick.
    static constexpr int32_t ADS_OPEN_ID_1 = 6;
    static constexpr int32_t ADS_OPEN_ID_2 = 21;
    static constexpr int32_t ADS_PLACEHOLDER_ID = 13;

    // Editor fields.
    host::Ref<host::Image> imageBGItem;
    host::Ref<host::Image> _imageIsNew;
    host::Ref<host::Image> XmasFrame;
    // The ad icon: its x position and its picture follow the look.
    host::Ref<host::Image> rectIconAdsImage;
    // Entry 0 the normal look, entry 1 the seasonal look.
    std::vector<host::Sprite> iconAdsImages;
    host::Ref<host::GameObject> _lockView;
    host::Ref<host::Button> openInComingViewButton;
    host::Ref<host::CanvasGroup> contentCanvasGroup;
    host::Ref<host::CanvasGroup> mainCanvasGroup;
    host::Ref<host::Image> bgImage;
    host::Ref<host::GameObject> _soundView;
    host::Ref<FakeAdsView> fakeAdsView;
    host::Ref<host::Button> fakeAdsButton;
    host::Ref<host::Text> soundName;
    host::Ref<AdsNativeView> adsNativeView;

    // Null: an empty slot at the end of the last row. The tile keeps a copy.
    void SetData(const SoundConfig* soundConfig);
    // The look of the tile, from the remote "christmas_show_ui".
    void SetUpUi(const SoundConfig& config);
    void SetVisual(const SoundConfig& config);
    static bool IsViewVisible(const host::UIView* view);

    const std::optional<SoundConfig>& BoundConfig() const { return _soundConfig; }

protected:
    void Start() override;

private:
    void OnClickOpen();
    void OnClickFakeAds();
    void BindAdsTile(const SoundConfig& config);
    void BindCharacter(const SoundConfig& config);

    host::Ref<host::Text> _nameLocalize;
    std::optional<SoundConfig> _soundConfig;
};

} // namespace prankcall
