#include "app/BridgeChoice.h"

#include "app/ScriptedBridge.h"
#include "src/bridge/EditorBridge.h"

#ifdef PRANKCALL_JAVA_CLASSPATH
#include "host/jni/JavaClass.h"
#include "host/jni/Jvm.h"
#include "host/jni/NativeMessages.h"
#include "src/bridge/AndroidBridge.h"
#include "src/bridge/ZelvoConstants.h"
#endif

#include <stdexcept>

namespace prankcall {

namespace {

StartupServices::BridgeFactory JniBridgeFactory()
{
#ifdef PRANKCALL_JAVA_CLASSPATH
    if (!host::jni::Jvm::IsAvailable()) {
        host::jni::JvmOptions options;
        options.classPath = { PRANKCALL_JAVA_CLASSPATH };
        options.options = { "-Xmx64m", "-XX:+UseSerialGC", "-XX:-UsePerfData" };
        host::jni::Jvm::Embed(options);
    }
    host::jni::RegisterNativeMessages();
    host::jni::JavaClass(ZelvoConstants::ANDROID_BRIDGE_CLASS).CallStatic("reset");
    return [] { return std::make_unique<AndroidBridge>(); };
#else
    throw std::runtime_error("this build of prankcall has no JNI bridge (PRANKCALL_JNI is off)");
#endif
}

} // namespace

std::optional<BridgeKind> ParseBridgeKind(std::string_view text)
{
    if (text == "desktop") {
        return BridgeKind::Desktop;
    }
    if (text == "scripted") {
        return BridgeKind::Scripted;
    }
    if (text == "jni") {
        return BridgeKind::Jni;
    }
    return std::nullopt;
}

const char* ToString(BridgeKind kind)
{
    switch (kind) {
    case BridgeKind::Desktop:
        return "desktop";
    case BridgeKind::Scripted:
        return "scripted";
    case BridgeKind::Jni:
        return "jni";
    }
    return "?";
}

bool JniBridgeAvailable()
{
#ifdef PRANKCALL_JAVA_CLASSPATH
    return true;
#else
    return false;
#endif
}

StartupServices::BridgeFactory MakeBridgeFactory(BridgeKind kind, const std::shared_ptr<BridgeScript>& script)
{
    switch (kind) {
    case BridgeKind::Desktop:
        return [] { return std::make_unique<EditorBridge>(); };
    case BridgeKind::Scripted:
        if (!script) {
            throw std::invalid_argument("the scripted bridge needs a script");
        }
        return [script] { return std::make_unique<ScriptedBridge>(script); };
    case BridgeKind::Jni:
        return JniBridgeFactory();
    }
    throw std::invalid_argument("unknown bridge kind");
}

} // namespace prankcall
