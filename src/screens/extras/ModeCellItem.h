#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "src/bridge/AdsViewsFwd.h"
#include "src/data/SoundConfig.h"

#include <optional>

namespace host {
class Button;
class GameObject;
class Image;
class Text;
} // namespace host

namespace prankcall {

// A tile of the mode grid: a mode with its picture and name that opens the
// character list of its prank type, or, for the entry with id -1, the
// native-ad slot with its cross-promotion tile.
class ModeCellItem : public host::Component {
public:
    using AdsNativeView = Scipts::Services::AdsNative::Views::AdsNativeView;
    using FakeAdsView = Scipts::Services::AdsNative::Views::FakeAdsView;

    static constexpr int32_t AD_TILE_ID = -1;

    // Editor fields.
    host::Ref<host::Image> modeSoundVisual;
    host::Ref<host::Text> modeSoundName;
    host::Ref<host::Button> openGunViewButton;
    host::Ref<host::GameObject> _modeSoundView;
    host::Ref<host::Image> imageBGItem;

    std::optional<ModeSound> _modeSound;

    host::Ref<FakeAdsView> fakeAdsView;
    host::Ref<host::Button> fakeAdsButton;
    host::Ref<AdsNativeView> adsNativeView;
    host::Ref<host::Text> _nameLocalize;

    // Rows are recycled: a tile that shows no mode (no entry, or the ad
    // tile) hides its open button, so a tap never opens the list of an
    // entry bound earlier.
    void SetData(const std::optional<ModeSound>& mode);
    // Opens the character list of the tile's mode over the home screen,
    // unless the home screen is hidden or hiding.
    void OnClick();

protected:
    void Start() override;

private:
    void OnClickFakeAds();
};

} // namespace prankcall
