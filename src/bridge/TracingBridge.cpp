/*
 * Puts a tracing layer in front of another IZelvoBridge. The operations share one pattern:
 * BridgeTrace::Call gets the name and arguments, then the same operation runs on _inner and its
 * result, if there is one, is returned unchanged and untraced. The only state is the owned inner
 * bridge, which the constructor requires to be non-null, so the operations use it without a test.
 * Traced adds the layer and avoids putting it on twice.
 */
#include "src/bridge/TracingBridge.h"

#include "src/bridge/BridgeTrace.h"
#include "src/bridge/Serializer.h"

#include <stdexcept>

namespace prankcall {

TracingBridge::TracingBridge(std::unique_ptr<IZelvoBridge> inner)
    : _inner(std::move(inner))
{
    // Tests the member, since inner has already been moved from and is empty here.
    if (!_inner) {
        throw std::invalid_argument("a tracing bridge needs a bridge to wrap");
    }
}

// The arguments are written as BridgeTrace writes them; this is the one place
// that chooses what each operation's line shows.

void TracingBridge::WarmUp()
{
    // Tracing first also means the line is there when the inner call throws. A new operation
    // should keep this order.
    BridgeTrace::Call("WarmUp");
    _inner->WarmUp();
}

bool TracingBridge::IsVideoRewardAvailable()
{
    // Queries are traced like actions, so code that polls this adds a trace call every time it
    // asks.
    BridgeTrace::Call("IsVideoRewardAvailable");
    return _inner->IsVideoRewardAvailable();
}

bool TracingBridge::IsOnline()
{
    BridgeTrace::Call("IsOnline");
    return _inner->IsOnline();
}

void TracingBridge::ShowAds(const std::string& placementName)
{
    BridgeTrace::Call("ShowAds", placementName);
    _inner->ShowAds(placementName);
}

bool TracingBridge::IsInterAdsAvailable()
{
    BridgeTrace::Call("IsInterAdsAvailable");
    return _inner->IsInterAdsAvailable();
}

void TracingBridge::ShowInterAds(int32_t requestCode)
{
    BridgeTrace::Call("ShowInterAds", requestCode);
    _inner->ShowInterAds(requestCode);
}

void TracingBridge::ShowVideoAds(const std::string& placement, int32_t requestCode)
{
    // The request code must reach the inner bridge unaltered: VideoAdsCallback brings a reward
    // back with a request code and no placement, so the code is what a subscriber can match on.
    BridgeTrace::Call("ShowVideoAds", placement, requestCode);
    _inner->ShowVideoAds(placement, requestCode);
}

void TracingBridge::LogEvent(const std::string& eventName, const EventData& eventData)
{
    // The JSON text is made for the trace alone; the inner bridge gets the original eventData. The
    // text is built before forwarding, so an exception while writing it keeps the event from the
    // inner bridge. EventData must stay a type that Serializer can write, or this no longer
    // compiles.
    BridgeTrace::Call("LogEvent", eventName, Serializer::Serialize(eventData));
    _inner->LogEvent(eventName, eventData);
}

void TracingBridge::ActiveFlashLight()
{
    BridgeTrace::Call("ActiveFlashLight");
    _inner->ActiveFlashLight();
}

void TracingBridge::Vibrate(int64_t durationInMs)
{
    // No range check is made here: zero and negative durations are traced and passed on as given.
    BridgeTrace::Call("Vibrate", durationInMs);
    _inner->Vibrate(durationInMs);
}

void TracingBridge::OpenInternetSetting()
{
    BridgeTrace::Call("OpenInternetSetting");
    _inner->OpenInternetSetting();
}

void TracingBridge::ShowBanner()
{
    BridgeTrace::Call("ShowBanner");
    _inner->ShowBanner();
}

void TracingBridge::HideBanner()
{
    BridgeTrace::Call("HideBanner");
    _inner->HideBanner();
}

void TracingBridge::ShowNativeRectAd()
{
    BridgeTrace::Call("ShowNativeRectAd");
    _inner->ShowNativeRectAd();
}

void TracingBridge::HideNativeRectAd()
{
    BridgeTrace::Call("HideNativeRectAd");
    _inner->HideNativeRectAd();
}

void TracingBridge::ShowNativeBannerAd()
{
    BridgeTrace::Call("ShowNativeBannerAd");
    _inner->ShowNativeBannerAd();
}

void TracingBridge::HideNativeBannerAd()
{
    BridgeTrace::Call("HideNativeBannerAd");
    _inner->HideNativeBannerAd();
}

int32_t TracingBridge::GetGameplayAdType()
{
    // The number is neither interpreted nor traced here; the line shows only that it was asked
    // for.
    BridgeTrace::Call("GetGameplayAdType");
    return _inner->GetGameplayAdType();
}

int32_t TracingBridge::GetRectAdType()
{
    BridgeTrace::Call("GetRectAdType");
    return _inner->GetRectAdType();
}

void TracingBridge::ShowRECTAds()
{
    BridgeTrace::Call("ShowRECTAds");
    _inner->ShowRECTAds();
}

void TracingBridge::HideRECTAds()
{
    BridgeTrace::Call("HideRECTAds");
    _inner->HideRECTAds();
}

void TracingBridge::SetDebugMode(bool isDebug)
{
    // The flag affects the inner bridge only. This class traces the same way in either mode.
    BridgeTrace::Call("SetDebugMode", isDebug);
    _inner->SetDebugMode(isDebug);
}

void TracingBridge::OpenLoginScene()
{
    BridgeTrace::Call("OpenLoginScene");
    _inner->OpenLoginScene();
}

void TracingBridge::GetUserInfo(const std::string& accessToken)
{
    BridgeTrace::Call("GetUserInfo", accessToken);
    _inner->GetUserInfo(accessToken);
}

void TracingBridge::RefCheckIn(const std::string& accessToken, const std::string& refCode)
{
    BridgeTrace::Call("RefCheckIn", accessToken, refCode);
    _inner->RefCheckIn(accessToken, refCode);
}

std::string TracingBridge::GetRefCodeCached()
{
    // Records the request without the returned text, so an empty answer looks the same in the
    // trace as a filled one.
    BridgeTrace::Call("GetRefCodeCached");
    return _inner->GetRefCodeCached();
}

std::string TracingBridge::GetCurrentAccessToken()
{
    BridgeTrace::Call("GetCurrentAccessToken");
    return _inner->GetCurrentAccessToken();
}

bool TracingBridge::DeepLinkHandle(const std::string& url)
{
    BridgeTrace::Call("DeepLinkHandle", url);
    // ZelvoSdkHelper logs an activation only when this is true, so the result has to come back
    // unchanged.
    return _inner->DeepLinkHandle(url);
}

void TracingBridge::JoinCampaign(const std::string& accessToken)
{
    BridgeTrace::Call("JoinCampaign", accessToken);
    _inner->JoinCampaign(accessToken);
}

void TracingBridge::OpenRatePopup()
{
    BridgeTrace::Call("OpenRatePopup");
    _inner->OpenRatePopup();
}

bool TracingBridge::IsCameraPermissionGranted()
{
    BridgeTrace::Call("IsCameraPermissionGranted");
    return _inner->IsCameraPermissionGranted();
}

void TracingBridge::RequestCameraPermission()
{
    // Gives the caller no answer. ZelvoSdkHelper has separate receivers for the granted and the
    // denied case.
    BridgeTrace::Call("RequestCameraPermission");
    _inner->RequestCameraPermission();
}

void TracingBridge::ShowAppSetting()
{
    BridgeTrace::Call("ShowAppSetting");
    _inner->ShowAppSetting();
}

bool TracingBridge::IsShowReloadAd()
{
    BridgeTrace::Call("IsShowReloadAd");
    return _inner->IsShowReloadAd();
}

bool TracingBridge::IsShowSettingAd()
{
    BridgeTrace::Call("IsShowSettingAd");
    return _inner->IsShowSettingAd();
}

int32_t TracingBridge::GetRemoteConfigIntValue(const std::string& key)
{
    // The key is traced but the value is not. No default is applied in this layer, so what an
    // unknown key yields is up to the inner bridge.
    BridgeTrace::Call("GetRemoteConfigIntValue", key);
    return _inner->GetRemoteConfigIntValue(key);
}

std::string TracingBridge::GetRemoteConfigStringValue(const std::string& key)
{
    BridgeTrace::Call("GetRemoteConfigStringValue", key);
    return _inner->GetRemoteConfigStringValue(key);
}

bool TracingBridge::GetRemoteConfigBoolValue(const std::string& key)
{
    BridgeTrace::Call("GetRemoteConfigBoolValue", key);
    return _inner->GetRemoteConfigBoolValue(key);
}

void TracingBridge::LoadFBNative()
{
    BridgeTrace::Call("LoadFBNative");
    _inner->LoadFBNative();
}

void TracingBridge::ShowFBNative()
{
    BridgeTrace::Call("ShowFBNative");
    _inner->ShowFBNative();
}

void TracingBridge::HideFBNative()
{
    BridgeTrace::Call("HideFBNative");
    _inner->HideFBNative();
}

void TracingBridge::HideAllBannerAds()
{
    // One forwarded call, not a loop over the single hide operations: this layer adds one line,
    // and the inner bridge decides what is covered.
    BridgeTrace::Call("HideAllBannerAds");
    _inner->HideAllBannerAds();
}

void TracingBridge::HideAllRectAds()
{
    BridgeTrace::Call("HideAllRectAds");
    _inner->HideAllRectAds();
}

void TracingBridge::LoadOpenAppAds()
{
    BridgeTrace::Call("LoadOpenAppAds");
    _inner->LoadOpenAppAds();
}

void TracingBridge::ShowOpenAppAds()
{
    BridgeTrace::Call("ShowOpenAppAds");
    _inner->ShowOpenAppAds();
}

bool TracingBridge::IsOpenAppAdsAvailable()
{
    BridgeTrace::Call("IsOpenAppAdsAvailable");
    return _inner->IsOpenAppAdsAvailable();
}

void TracingBridge::DisableAdsInter()
{
    // No switch is remembered here. A later ShowInterAds is still traced and forwarded, so
    // honouring the setting is left to the inner bridge.
    BridgeTrace::Call("DisableAdsInter");
    _inner->DisableAdsInter();
}

void TracingBridge::EnableAdsInter()
{
    BridgeTrace::Call("EnableAdsInter");
    _inner->EnableAdsInter();
}

bool TracingBridge::IsConsentFlowFinish()
{
    BridgeTrace::Call("IsConsentFlowFinish");
    return _inner->IsConsentFlowFinish();
}

bool TracingBridge::AdMobCanRequestAds()
{
    BridgeTrace::Call("AdMobCanRequestAds");
    return _inner->AdMobCanRequestAds();
}

void TracingBridge::DisableResumeAds()
{
    // As with DisableAdsInter, the state belongs to the inner bridge; this layer goes on
    // forwarding everything.
    BridgeTrace::Call("DisableResumeAds");
    _inner->DisableResumeAds();
}

void TracingBridge::EnableResumeAds()
{
    BridgeTrace::Call("EnableResumeAds");
    _inner->EnableResumeAds();
}

void TracingBridge::LoadCollapsibleBanner()
{
    BridgeTrace::Call("LoadCollapsibleBanner");
    _inner->LoadCollapsibleBanner();
}

void TracingBridge::ShowFreeMrec(const std::string& position, int32_t offsetY)
{
    // The offset is passed on unchecked, so a negative one reaches the inner bridge too.
    BridgeTrace::Call("ShowFreeMrec", position, offsetY);
    _inner->ShowFreeMrec(position, offsetY);
}

void TracingBridge::HideFreeMrec()
{
    BridgeTrace::Call("HideFreeMrec");
    _inner->HideFreeMrec();
}

std::unique_ptr<IZelvoBridge> Traced(std::unique_ptr<IZelvoBridge> bridge)
{
    // An empty bridge comes back empty instead of making the constructor throw, so callers still
    // have to test the result. The cast sees only the outermost object: a TracingBridge hidden
    // inside some other wrapper is not noticed, and its operations would be traced twice.
    if (!bridge || dynamic_cast<TracingBridge*>(bridge.get()) != nullptr) {
        return bridge;
    }
    // Ownership moves into the wrapper; the test above rules out the constructor's exception for
    // an empty bridge.
    return std::make_unique<TracingBridge>(std::move(bridge));
}

} // namespace prankcall
