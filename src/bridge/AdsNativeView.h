#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "src/bridge/IAdsNativeLoader.h"

#include <cstdint>
#include <memory>

namespace host {
class CanvasGroup;
class GameObject;
class Image;
class RawImage;
class Text;
} // namespace host

namespace prankcall::Scipts::Services::AdsNative::Views {

class FakeAdsView;

// The native-ad slot of a list cell. The cell asks it for an ad when it shows
// an ad tile and deactivates it otherwise; while no ad is bound the slot shows
// its cross-promotion tile. The cell is recycled, and the slot with it.
class AdsNativeView : public host::Component {
public:
    void RequestAd();
    void SetActive(bool isActive);

    // Binds the loaded ad, provided it answers the slot's latest request and
    // the slot was not deactivated since.
    void CallBackOnAdLoaded();
    void SetData();
    // Releases a loaded ad; the loader stays.
    void Clean();

    bool IsActive() const { return _isActive; }
    IAdsNativeLoader* AdsLoader() const { return _adsLoader.get(); }

    // Editor fields.
    host::Ref<host::GameObject> contentGameObject;
    host::Ref<FakeAdsView> fakeAdsView;
    host::Ref<host::RawImage> adsIcon;
    host::Ref<host::RawImage> adsChoicesIcon;
    host::Ref<host::Text> adsHeadLine;
    host::Ref<host::Text> adsCTAText;
    host::Ref<host::Text> advertiserText;
    host::Ref<host::GameObject> adsCtatGameObject;
    host::Ref<host::Image> bgImage;
    host::Ref<host::CanvasGroup> contentCanvasGroup;
    host::Ref<host::CanvasGroup> mainCanvasGroup;

protected:
    void OnDisable() override;

private:
    std::unique_ptr<IAdsNativeLoader> _adsLoader;
    bool _isActive = false;
    // Raised by every request and every deactivation; a load callback of an
    // older request finds the slot moved on.
    uint64_t _requestSerial = 0;
};

} // namespace prankcall::Scipts::Services::AdsNative::Views
