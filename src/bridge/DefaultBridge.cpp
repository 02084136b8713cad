/*
 * Chooses the bridge at compile time, including just the chosen class's header; each call builds a
 * new bridge the caller owns.
 */
#include "src/bridge/DefaultBridge.h"

#ifdef PRANKCALL_ANDROID_BRIDGE
#include "src/bridge/AndroidBridge.h"
#else
#include "src/bridge/EditorBridge.h"
#endif

namespace prankcall {

std::unique_ptr<IZelvoBridge> MakeDefaultBridge()
{
#ifdef PRANKCALL_ANDROID_BRIDGE
    return std::make_unique<AndroidBridge>();
#else
    return std::make_unique<EditorBridge>();
#endif
}

} // namespace prankcall
