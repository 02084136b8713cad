#pragma once

#include <functional>
#include <string>

namespace host {
class GameObject;
} // namespace host

namespace prankcall::Scipts::Services::AdsNative {

// A source of one native ad. Textures are named by key; an empty key is none.
class IAdsNativeLoader {
public:
    virtual ~IAdsNativeLoader() = default;

    // Starts loading; `callBackOnAdLoaded` runs once an ad has loaded.
    virtual void RequestAds(std::function<void()> callBackOnAdLoaded) = 0;
    // Releases the loaded ad.
    virtual void OnDestroy() = 0;
    virtual bool IsLoaded() = 0;
    virtual std::string IconTexture() const = 0;
    virtual std::string AdChoicesTexture() const = 0;
    virtual std::string HeadLineStr() const = 0;
    virtual std::string CTA() const = 0;
    virtual std::string Advertiser() const = 0;
    // Hand the loader the objects that show the ad's parts, so that it can
    // track their impressions and clicks.
    virtual void RegisterIcon(host::GameObject& object) = 0;
    virtual void RegisterAdChoicesIcon(host::GameObject& object) = 0;
    virtual void RegisterCTA(host::GameObject& object) = 0;
    virtual void RegisterHeadLine(host::GameObject& object) = 0;

protected:
    IAdsNativeLoader() = default;
    IAdsNativeLoader(const IAdsNativeLoader&) = default;
    IAdsNativeLoader& operator=(const IAdsNativeLoader&) = default;
};

} // namespace prankcall::Scipts::Services::AdsNative
