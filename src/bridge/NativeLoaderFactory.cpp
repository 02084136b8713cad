/*
 * Supplies native-ad loaders from one replaceable maker shared by the process, using
 * EditorAdsNative while none is set.
 */
#include "src/bridge/NativeLoaderFactory.h"

#include "host/engine/ProcessState.h"
#include "src/bridge/EditorAdsNative.h"

#include <stdexcept>

namespace prankcall::Scipts::Services::AdsNative {

namespace {

NativeLoaderFactory::LoaderMaker& Maker()
{
    // Both statics are created on the first call, so the reset is registered before a maker can be
    // stored.
    static NativeLoaderFactory::LoaderMaker maker;
    static const host::ResetRegistration reset { [] { maker = nullptr; } };
    return maker;
}

} // namespace

std::unique_ptr<IAdsNativeLoader> NativeLoaderFactory::GetAdsNativeLoader()
{
    if (Maker()) {
        auto loader = Maker()();
        // Callers can rely on a non-null loader.
        if (!loader) {
            throw std::logic_error("the native-ad loader maker made no loader");
        }
        return loader;
    }
    return std::make_unique<EditorAdsNative>();
}

void NativeLoaderFactory::SetLoaderMaker(LoaderMaker maker)
{
    Maker() = std::move(maker);
}

} // namespace prankcall::Scipts::Services::AdsNative
