/*
 * Turns a bridge kind into its command-line style name and back, and into a factory that makes a
 * new bridge on each call. The desktop factory needs no set-up and the scripted one carries the
 * shared script. For the JNI kind the process-wide work (JVM, native messages, the Java double's
 * answers) is done before the factory is returned, so that calling the factory later only
 * constructs bridges. The JNI parts are compiled only when PRANKCALL_JAVA_CLASSPATH is defined;
 * otherwise that kind can still be parsed and named, but making its factory throws.
 */
#include "app/BridgeChoice.h"

#include "app/DataFolders.h"
#include "app/ScriptedBridge.h"
#include "src/bridge/EditorBridge.h"

#ifdef PRANKCALL_JAVA_CLASSPATH
#include "host/jni/JavaClass.h"
#include "host/jni/Jvm.h"
#include "host/jni/NativeMessages.h"
#include "src/bridge/AndroidBridge.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "src/bridge/ZelvoConstants.h"
#endif

#include <stdexcept>
#include <string>
#include <utility>

namespace prankcall {

namespace {

#ifdef PRANKCALL_JAVA_CLASSPATH

// Spelled as words because std::to_string would turn a bool into "1" or "0".
std::string Text(bool value)
{
    return value ? "true" : "false";
}

// Picks the one default that belongs to the entry's kind and writes it as text, so an Int entry
// with default 30 becomes "30".
std::string RemoteText(const RemoteConfigKey& entry)
{
    switch (entry.kind) {
    case RemoteConfigKind::Bool:
        return Text(entry.boolDefault);
    case RemoteConfigKind::Int:
        return std::to_string(entry.intDefault);
    case RemoteConfigKind::String:
        return std::string(entry.stringDefault);
    }
    return {};
}

// Scripts the Java double with the desktop stub's answers, read from the stub
// and its table, so that a scenario sees the same values on either bridge and
// the values are kept in one place.
void ScriptStubAnswers(const host::jni::JavaClass& javaBridge)
{
    for (const RemoteConfigKey& entry : RemoteConfigKeys::ALL) {
        javaBridge.CallStatic("setRemote", entry.key, RemoteText(entry));
    }
    javaBridge.CallStatic("setRemoteDefaults", RemoteConfigKeys::UNKNOWN_BOOL, RemoteConfigKeys::UNKNOWN_INT,
        RemoteConfigKeys::UNKNOWN_STRING);

    // The double's questions under their Java names.
    EditorBridge stub;
    // Every answer is taken as a string while the stub is alive, so nothing in the table depends
    // on it afterwards.
    const std::pair<const char*, std::string> answers[] = {
        { "IsRewardedVideoAvailable", Text(stub.IsVideoRewardAvailable()) },
        { "IsOnline", Text(stub.IsOnline()) },
        { "IsInterAdsAvailable", Text(stub.IsInterAdsAvailable()) },
        { "IsCameraPermissionGranted", Text(stub.IsCameraPermissionGranted()) },
        { "IsShowReloadAd", Text(stub.IsShowReloadAd()) },
        { "IsShowSettingAd", Text(stub.IsShowSettingAd()) },
        { "IsOpenAppAdsAvailable", Text(stub.IsOpenAppAdsAvailable()) },
        { "IsConsentFlowFinish", Text(stub.IsConsentFlowFinish()) },
        { "AdMobCanRequestAds", Text(stub.AdMobCanRequestAds()) },
        { "GetGameplayAdType", std::to_string(stub.GetGameplayAdType()) },
        { "GetRectAdType", std::to_string(stub.GetRectAdType()) },
        { "GetCurrentAccessToken", stub.GetCurrentAccessToken() },
    };
    for (const auto& [question, answer] : answers) {
        javaBridge.CallStatic("setAnswer", question, answer);
    }
}

#endif

StartupServices::BridgeFactory JniBridgeFactory()
{
#ifdef PRANKCALL_JAVA_CLASSPATH
    // A JVM that is already running is kept, and the class path and options below are then not
    // applied to it.
    if (!host::jni::Jvm::IsAvailable()) {
        host::jni::JvmOptions options;
        options.classPath = ShippedData().javaClassPath;
        options.options = { "-Xmx64m", "-XX:+UseSerialGC", "-XX:-UsePerfData" };
        host::jni::Jvm::Embed(options);
    }
    host::jni::RegisterNativeMessages();
    const host::jni::JavaClass javaBridge(ZelvoConstants::ANDROID_BRIDGE_CLASS);
    // Has to come before the scripting, since a reset afterwards would forget the answers just
    // set.
    javaBridge.CallStatic("reset");
    ScriptStubAnswers(javaBridge);
    return [] { return std::make_unique<AndroidBridge>(); };
#else
    throw std::runtime_error("this build of prankcall has no JNI bridge (PRANKCALL_JNI is off)");
#endif
}

} // namespace

// The match is exact and case-sensitive: "jni" gives Jni, while "JNI" or an empty text gives none.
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
        // Captured by value, so the factory keeps the script alive after the caller lets go of it.
        return [script] { return std::make_unique<ScriptedBridge>(script); };
    case BridgeKind::Jni:
        return JniBridgeFactory();
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    throw std::invalid_argument("unknown bridge kind");
}

} // namespace prankcall
