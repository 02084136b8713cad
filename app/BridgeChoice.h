#pragma once

#include "app/BridgeScript.h"
#include "src/ui/StartupServices.h"

#include <memory>
#include <optional>
#include <string_view>

namespace prankcall {

enum class BridgeKind {
    Desktop, // the desktop stub
    Scripted, // the desktop stub with the answers a scenario sets
    Jni, // the JNI bridge against the Java test double, in an embedded JVM
};

std::optional<BridgeKind> ParseBridgeKind(std::string_view text);
const char* ToString(BridgeKind kind);

// Whether this build can embed a JVM with the Java test double.
bool JniBridgeAvailable();

// Makes the chosen kind's bridges, for the root object and for the callback
// receiver alike; the scripted ones share `script`. For Jni it embeds the
// process's JVM first (once per process), registers the native-message entry
// point, forgets what the test double was told before and scripts it with the
// desktop stub's answers (its remote table and its answers to the bridge's
// questions), so that every run starts on a fresh native side that answers as
// the stub does. Throws std::runtime_error when the build has
// no JNI bridge or the JVM cannot be started.
StartupServices::BridgeFactory MakeBridgeFactory(BridgeKind kind, const std::shared_ptr<BridgeScript>& script);

} // namespace prankcall
