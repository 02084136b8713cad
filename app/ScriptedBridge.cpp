/*
 * Answers the app's bridge calls from a BridgeScript, with EditorBridge as the fallback. A query
 * first runs the base version, then asks the script under the method's name or the remote config
 * key, and returns the script's answer if there is one, else the base result. Calls that show an
 * ad or request a permission reach the base only while the script's Playback() is true. The script
 * is held through a shared pointer, so its other owners work on the same object.
 */
#include "app/ScriptedBridge.h"

#include "src/core/DLog.h"

#include <stdexcept>
#include <utility>

namespace prankcall {

ScriptedBridge::ScriptedBridge(std::shared_ptr<BridgeScript> script)
    : _script(std::move(script))
{
    // Tests the member, because the parameter is empty after the move. The other methods use
    // _script without a check and rely on this throw.
    if (!_script) {
        throw std::invalid_argument("the scripted bridge needs a script");
    }
}

bool ScriptedBridge::IsVideoRewardAvailable()
{
    // The base call stands on its own line so that it runs even when the script has an answer;
    // whatever it does besides returning a value still happens.
    const bool stub = EditorBridge::IsVideoRewardAvailable();
    return _script->NextBool("IsVideoRewardAvailable").value_or(stub);
}

bool ScriptedBridge::IsOnline()
{
    const bool stub = EditorBridge::IsOnline();
    return _script->NextBool("IsOnline").value_or(stub);
}

bool ScriptedBridge::IsInterAdsAvailable()
{
    const bool stub = EditorBridge::IsInterAdsAvailable();
    return _script->NextBool("IsInterAdsAvailable").value_or(stub);
}

void ScriptedBridge::ShowInterAds(int32_t requestCode)
{
    if (_script->Playback()) {
        EditorBridge::ShowInterAds(requestCode);
        return;
    }
    // Without playback the request is only logged, and the base class never sees it.
    DLog::Log("Show Inter");
}

void ScriptedBridge::ShowVideoAds(const std::string& placement, int32_t requestCode)
{
    if (_script->Playback()) {
        EditorBridge::ShowVideoAds(placement, requestCode);
        return;
    }
    DLog::Log("Show video with code: " + std::to_string(requestCode));
}

int32_t ScriptedBridge::GetGameplayAdType()
{
    const int32_t stub = EditorBridge::GetGameplayAdType();
    // A scripted 0 is an answer like any other; only a missing answer falls back to the base
    // value.
    return _script->NextInt("GetGameplayAdType").value_or(stub);
}

int32_t ScriptedBridge::GetRectAdType()
{
    const int32_t stub = EditorBridge::GetRectAdType();
    return _script->NextInt("GetRectAdType").value_or(stub);
}

std::string ScriptedBridge::GetRefCodeCached()
{
    std::string stub = EditorBridge::GetRefCodeCached();
    // An empty scripted string also counts as an answer and replaces the base one.
    return _script->NextText("GetRefCodeCached").value_or(std::move(stub));
}

std::string ScriptedBridge::GetCurrentAccessToken()
{
    std::string stub = EditorBridge::GetCurrentAccessToken();
    return _script->NextText("GetCurrentAccessToken").value_or(std::move(stub));
}

bool ScriptedBridge::DeepLinkHandle(const std::string& url)
{
    const bool stub = EditorBridge::DeepLinkHandle(url);
    // The script is asked by method name only, so its answer does not depend on `url`; the base
    // call does receive it.
    return _script->NextBool("DeepLinkHandle").value_or(stub);
}

bool ScriptedBridge::IsCameraPermissionGranted()
{
    const bool stub = EditorBridge::IsCameraPermissionGranted();
    return _script->NextBool("IsCameraPermissionGranted").value_or(stub);
}

void ScriptedBridge::RequestCameraPermission()
{
    // Without playback this does nothing, not even a log line.
    if (_script->Playback()) {
        EditorBridge::RequestCameraPermission();
        return;
    }
}

bool ScriptedBridge::IsShowReloadAd()
{
    const bool stub = EditorBridge::IsShowReloadAd();
    return _script->NextBool("IsShowReloadAd").value_or(stub);
}

bool ScriptedBridge::IsShowSettingAd()
{
    const bool stub = EditorBridge::IsShowSettingAd();
    return _script->NextBool("IsShowSettingAd").value_or(stub);
}

int32_t ScriptedBridge::GetRemoteConfigIntValue(const std::string& key)
{
    const int32_t stub = EditorBridge::GetRemoteConfigIntValue(key);
    // Remote values are looked up by the config key rather than by method name, so each key can
    // have its own answer or fall back alone.
    return _script->RemoteInt(key).value_or(stub);
}

std::string ScriptedBridge::GetRemoteConfigStringValue(const std::string& key)
{
    std::string stub = EditorBridge::GetRemoteConfigStringValue(key);
    return _script->RemoteText(key).value_or(std::move(stub));
}

bool ScriptedBridge::GetRemoteConfigBoolValue(const std::string& key)
{
    const bool stub = EditorBridge::GetRemoteConfigBoolValue(key);
    return _script->RemoteBool(key).value_or(stub);
}

bool ScriptedBridge::IsOpenAppAdsAvailable()
{
    const bool stub = EditorBridge::IsOpenAppAdsAvailable();
    return _script->NextBool("IsOpenAppAdsAvailable").value_or(stub);
}

bool ScriptedBridge::IsConsentFlowFinish()
{
    const bool stub = EditorBridge::IsConsentFlowFinish();
    return _script->NextBool("IsConsentFlowFinish").value_or(stub);
}

bool ScriptedBridge::AdMobCanRequestAds()
{
    const bool stub = EditorBridge::AdMobCanRequestAds();
    // Scripted separately from IsConsentFlowFinish: an answer set for one name leaves the other to
    // its base value.
    return _script->NextBool("AdMobCanRequestAds").value_or(stub);
}

} // namespace prankcall
