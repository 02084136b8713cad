/*
 * Fills a native-ad slot in two steps: a request empties the slot and puts up the cross-promotion
 * tile, and the loader's callback later swaps in the loaded ad. A serial number ties each callback
 * to its request, so a recycled slot ignores answers meant for its earlier use.
 */
#include "src/bridge/AdsNativeView.h"

#include "host/engine/GameObject.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/FakeAdsView.h"
#include "src/bridge/NativeLoaderFactory.h"
#include "src/core/DLog.h"
#include "src/core/ServiceLocator.h"

#include <stdexcept>

namespace prankcall::Scipts::Services::AdsNative::Views {

void AdsNativeView::RequestAd()
{
    // Releases the old loader's ad while _adsLoader still points to it; the assignment below
    // destroys that loader.
    SetActive(false);
    const auto ads = ServiceLocator::Instance().Resolve<AdsHelper>();
    if (!ads) {
        throw std::logic_error("the ads facade is registered empty");
    }
    if (ads->_nativeInit) {
        DLog::Log("Request Native Ads");
        _adsLoader = NativeLoaderFactory::GetAdsNativeLoader();
        const uint64_t request = ++_requestSerial;
        _adsLoader->RequestAds([self = host::Ref<AdsNativeView>(this), request] {
            // The handle covers a destroyed slot, the serial a reused one. From 0, the
            // deactivation above makes it 1 and this request 2; the next request moves it to 4, so
            // a late callback carrying 2 is dropped.
            AdsNativeView* view = self.Get();
            if (view != nullptr && view->_requestSerial == request) {
                view->CallBackOnAdLoaded();
            }
        });
    }
    fakeAdsView->GetGameObject().SetActive(true);
    fakeAdsView->SetUp();
}

void AdsNativeView::SetActive(bool isActive)
{
    // Only deactivation raises the serial; activating from CallBackOnAdLoaded leaves the current
    // request valid.
    if (!isActive) {
        ++_requestSerial;
        Clean();
    }
    contentGameObject->SetActive(isActive);
    _isActive = isActive;
}

void AdsNativeView::CallBackOnAdLoaded()
{
    bgImage->raycastTarget = false;
    contentCanvasGroup->interactable = false;
    mainCanvasGroup->interactable = false;
    fakeAdsView->GetGameObject().SetActive(false);
    SetActive(true);
    SetData();
}

void AdsNativeView::SetData()
{
    if (!_adsLoader) {
        throw std::logic_error("the native-ad slot has no loader to bind");
    }
    adsIcon->texture = _adsLoader->IconTexture();
    adsChoicesIcon->texture = _adsLoader->AdChoicesTexture();
    adsHeadLine->SetText(_adsLoader->HeadLineStr());
    adsCTAText->SetText(_adsLoader->CTA());
    advertiserText->SetText(_adsLoader->Advertiser());
    _adsLoader->RegisterIcon(adsIcon->GetGameObject());
    _adsLoader->RegisterHeadLine(adsHeadLine->GetGameObject());
    _adsLoader->RegisterAdChoicesIcon(adsChoicesIcon->GetGameObject());
    _adsLoader->RegisterCTA(*adsCtatGameObject);
}

void AdsNativeView::Clean()
{
    // Does nothing before the first request or while the ad is still loading.
    if (_adsLoader && _adsLoader->IsLoaded()) {
        _adsLoader->OnDestroy();
    }
}

void AdsNativeView::OnDisable()
{
    Clean();
}

} // namespace prankcall::Scipts::Services::AdsNative::Views
