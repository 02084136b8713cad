#pragma once

#include "src/bridge/IAdsNativeLoader.h"

#include <functional>
#include <memory>

namespace prankcall::Scipts::Services::AdsNative {

// Makes the native-ad loaders: a new EditorAdsNative on every call, unless a
// test installs another maker.
class NativeLoaderFactory {
public:
    NativeLoaderFactory() = delete;

    static std::unique_ptr<IAdsNativeLoader> GetAdsNativeLoader();

    using LoaderMaker = std::function<std::unique_ptr<IAdsNativeLoader>()>;
    // An empty maker restores the desktop loader; a process reset does too.
    static void SetLoaderMaker(LoaderMaker maker);
};

} // namespace prankcall::Scipts::Services::AdsNative
