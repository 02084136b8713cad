#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "src/bridge/AdsViewsFwd.h"
#include "src/data/SoundConfig.h"

#include <optional>

namespace host {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
} // namespace host

namespace prankcall {

// A tile of the older character grid. A tap on an unlocked character goes
// straight to the call screen; a locked one opens the unlock popup.
class GunRowView : public host::Component {
public:
    using AdsNativeView = Scipts::Services::AdsNative::Views::AdsNativeView;

    // Editor fields.
    host::Ref<host::GameObject> content;
    host::Ref<host::Image> gunVisual;
    host::Ref<host::Text> gunName;
    host::Ref<host::GameObject> lockView;
    host::Ref<host::Button> openGunViewButton;
    host::Ref<host::GameObject> gunView;
    host::Ref<AdsNativeView> adsNativeView;
    host::Ref<host::GameObject> fakeAdsView;
    host::Ref<host::Button> fakeAdsButton;
    host::Ref<host::Image> bgImage;
    host::Ref<host::CanvasGroup> contentCanvasGroup;

    std::optional<SoundConfig> _gunConfig;
    host::Ref<host::Text> _nameLocalize;

    // Without an entry the tile's content is hidden and a tap does nothing.
    void SetData(const std::optional<SoundConfig>& gunConfig);

protected:
    void Start() override;

private:
    void OnClickOpen();
};

} // namespace prankcall
