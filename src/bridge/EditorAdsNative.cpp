/*
 * Answers the native-ad interface with constants and empty bodies; it keeps no state, so calls may
 * come in any order.
 */
#include "src/bridge/EditorAdsNative.h"

namespace prankcall::Scipts::Services::AdsNative {

// The callback is dropped without being stored or run, so work placed in it does not happen with
// this loader.
void EditorAdsNative::RequestAds(std::function<void()> /*callBackOnAdLoaded*/) { }

void EditorAdsNative::OnDestroy() { }

bool EditorAdsNative::IsLoaded()
{
    return false;
}

std::string EditorAdsNative::IconTexture() const
{
    return {};
}

std::string EditorAdsNative::AdChoicesTexture() const
{
    return {};
}

std::string EditorAdsNative::HeadLineStr() const
{
    return "Test HEAD LINE Ads";
}

std::string EditorAdsNative::CTA() const
{
    return "Test CTA";
}

std::string EditorAdsNative::Advertiser() const
{
    return "Test ADS";
}

// The objects are neither kept nor changed here.
void EditorAdsNative::RegisterIcon(host::GameObject& /*object*/) { }

void EditorAdsNative::RegisterAdChoicesIcon(host::GameObject& /*object*/) { }

void EditorAdsNative::RegisterCTA(host::GameObject& /*object*/) { }

void EditorAdsNative::RegisterHeadLine(host::GameObject& /*object*/) { }

} // namespace prankcall::Scipts::Services::AdsNative
