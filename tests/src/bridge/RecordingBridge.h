/*
 * Stands in for the native bridge in tests by writing each call down as text with its time and
 * giving a fixed or preset answer. The methods go through Note, which appends to a State that the
 * test shares. Three getters for remote values look in the State's maps first and then in the
 * table of known keys. The test can change the State at any time, and the next call sees the
 * change.
 */
#pragma once

#include "host/engine/Engine.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/bridge/RemoteConfigKeys.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bridge_test {

// A bridge double that records every call, in order and with the app time it
// came at, and answers remote values from maps (keys missing from them get
// the desktop stub's answer). It never reports back: a test plays the
// native side's callbacks itself.
class RecordingBridge : public prankcall::IZelvoBridge {
public:
    // The text reads like the call itself, for example "ShowInterAds(7)", and the time is the
    // engine's when the call came in.
    struct Call {
        std::string text;
        double time;
    };

    // Shared with the test, which keeps reading it after the root object took
    // the bridge.
    struct State {
        // Grows in call order and is not cleared by the bridge, so a test that cares about a later
        // phase has to clear it or skip the earlier entries.
        std::vector<Call> calls;
        // An entry in one of these maps wins over the key's default; the three kinds are kept
        // apart, so a key has to be put in the map of the getter that reads it.
        std::map<std::string, int32_t> ints;
        std::map<std::string, bool> bools;
        std::map<std::string, std::string> strings;
        // Both kinds of ad count as ready unless the test says otherwise.
        bool interAvailable = true;
        bool videoAvailable = true;

        std::vector<std::string> Texts() const
        {
            std::vector<std::string> texts;
            for (const auto& call : calls) {
                texts.push_back(call.text);
            }
            return texts;
        }

        // The calls that place, remove or request something: no questions
        // about availability or remote values.
        std::vector<std::string> AdCalls() const
        {
            std::vector<std::string> texts;
            for (const auto& call : calls) {
                const std::string_view text = call.text;
                // Filters by the start of the name, so other questions stay in: GetGameplayAdType
                // and AdMobCanRequestAds are kept, as is LogEvent.
                if (!text.starts_with("GetRemoteConfig") && !text.starts_with("Is")) {
                    texts.push_back(call.text);
                }
            }
            return texts;
        }

        // Compares the full text, so the brackets and arguments belong to it: "ShowBanner()"
        // matches and "ShowBanner" does not. The result is empty if no such call was made.
        std::vector<double> TimesOf(std::string_view text) const
        {
            std::vector<double> times;
            for (const auto& call : calls) {
                if (call.text == text) {
                    times.push_back(call.time);
                }
            }
            return times;
        }
    };

    // The state must not be null, because each recorded call writes through it without a check.
    explicit RecordingBridge(std::shared_ptr<State> state)
        : _state(std::move(state))
    {
    }

    void WarmUp() override { Note("WarmUp"); }
    bool IsVideoRewardAvailable() override
    {
        // Noted before the answer is given, so the log shows that the question was asked whatever
        // the answer is.
        Note("IsVideoRewardAvailable");
        return _state->videoAvailable;
    }
    bool IsOnline() override
    {
        Note("IsOnline");
        return true;
    }
    void ShowAds(const std::string& placementName) override { Note("ShowAds", { placementName }); }
    bool IsInterAdsAvailable() override
    {
        Note("IsInterAdsAvailable");
        return _state->interAvailable;
    }
    void ShowInterAds(int32_t requestCode) override { Note("ShowInterAds", { std::to_string(requestCode) }); }
    void ShowVideoAds(const std::string& placement, int32_t requestCode) override
    {
        Note("ShowVideoAds", { placement, std::to_string(requestCode) });
    }
    void LogEvent(const std::string& eventName, const prankcall::EventData& eventData) override
    {
        // Keeps the number of entries but not their content: an event with two entries is noted as
        // its name followed by 2.
        Note("LogEvent", { eventName, std::to_string(eventData.size()) });
    }
    void ActiveFlashLight() override { Note("ActiveFlashLight"); }
    void Vibrate(int64_t durationInMs) override { Note("Vibrate", { std::to_string(durationInMs) }); }
    void OpenInternetSetting() override { Note("OpenInternetSetting"); }
    void ShowBanner() override { Note("ShowBanner"); }
    void HideBanner() override { Note("HideBanner"); }
    void ShowNativeRectAd() override { Note("ShowNativeRectAd"); }
    void HideNativeRectAd() override { Note("HideNativeRectAd"); }
    void ShowNativeBannerAd() override { Note("ShowNativeBannerAd"); }
    void HideNativeBannerAd() override { Note("HideNativeBannerAd"); }
    int32_t GetGameplayAdType() override
    {
        Note("GetGameplayAdType");
        return 0;
    }
    int32_t GetRectAdType() override
    {
        Note("GetRectAdType");
        return 0;
    }
    void ShowRECTAds() override { Note("ShowRECTAds"); }
    void HideRECTAds() override { Note("HideRECTAds"); }
    void SetDebugMode(bool isDebug) override { Note("SetDebugMode", { isDebug ? "true" : "false" }); }
    void OpenLoginScene() override { Note("OpenLoginScene"); }
    void GetUserInfo(const std::string& accessToken) override { Note("GetUserInfo", { accessToken }); }
    void RefCheckIn(const std::string& accessToken, const std::string& refCode) override
    {
        Note("RefCheckIn", { accessToken, refCode });
    }
    std::string GetRefCodeCached() override
    {
        Note("GetRefCodeCached");
        return {};
    }
    std::string GetCurrentAccessToken() override
    {
        Note("GetCurrentAccessToken");
        return {};
    }
    bool DeepLinkHandle(const std::string& url) override
    {
        Note("DeepLinkHandle", { url });
        return false;
    }
    void JoinCampaign(const std::string& accessToken) override { Note("JoinCampaign", { accessToken }); }
    void OpenRatePopup() override { Note("OpenRatePopup"); }
    bool IsCameraPermissionGranted() override
    {
        Note("IsCameraPermissionGranted");
        return false;
    }
    void RequestCameraPermission() override { Note("RequestCameraPermission"); }
    void ShowAppSetting() override { Note("ShowAppSetting"); }
    bool IsShowReloadAd() override
    {
        Note("IsShowReloadAd");
        return false;
    }
    bool IsShowSettingAd() override
    {
        Note("IsShowSettingAd");
        return false;
    }
    // Answers from three places in turn: the test's map, the known default for this key as an
    // integer, and the value for unknown keys. A test therefore sets just the keys it cares about.
    // The string and bool getters work the same way.
    int32_t GetRemoteConfigIntValue(const std::string& key) override
    {
        Note("GetRemoteConfigIntValue", { key });
        if (const auto found = _state->ints.find(key); found != _state->ints.end()) {
            return found->second;
        }
        const auto entry = prankcall::RemoteConfigKeys::Find(key, prankcall::RemoteConfigKind::Int);
        return entry ? entry->intDefault : prankcall::RemoteConfigKeys::UNKNOWN_INT;
    }
    std::string GetRemoteConfigStringValue(const std::string& key) override
    {
        Note("GetRemoteConfigStringValue", { key });
        if (const auto found = _state->strings.find(key); found != _state->strings.end()) {
            return found->second;
        }
        const auto entry = prankcall::RemoteConfigKeys::Find(key, prankcall::RemoteConfigKind::String);
        // Both branches are turned into a string of its own, so the caller gets a copy.
        return std::string(entry ? entry->stringDefault : prankcall::RemoteConfigKeys::UNKNOWN_STRING);
    }
    bool GetRemoteConfigBoolValue(const std::string& key) override
    {
        Note("GetRemoteConfigBoolValue", { key });
        if (const auto found = _state->bools.find(key); found != _state->bools.end()) {
            return found->second;
        }
        const auto entry = prankcall::RemoteConfigKeys::Find(key, prankcall::RemoteConfigKind::Bool);
        return entry ? entry->boolDefault : prankcall::RemoteConfigKeys::UNKNOWN_BOOL;
    }
    void LoadFBNative() override { Note("LoadFBNative"); }
    void ShowFBNative() override { Note("ShowFBNative"); }
    void HideFBNative() override { Note("HideFBNative"); }
    void HideAllBannerAds() override { Note("HideAllBannerAds"); }
    void HideAllRectAds() override { Note("HideAllRectAds"); }
    void LoadOpenAppAds() override { Note("LoadOpenAppAds"); }
    void ShowOpenAppAds() override { Note("ShowOpenAppAds"); }
    bool IsOpenAppAdsAvailable() override
    {
        Note("IsOpenAppAdsAvailable");
        return false;
    }
    void DisableAdsInter() override { Note("DisableAdsInter"); }
    void EnableAdsInter() override { Note("EnableAdsInter"); }
    // This and AdMobCanRequestAds answer yes, so code that waits for consent goes ahead in tests.
    bool IsConsentFlowFinish() override
    {
        Note("IsConsentFlowFinish");
        return true;
    }
    bool AdMobCanRequestAds() override
    {
        Note("AdMobCanRequestAds");
        return true;
    }
    void DisableResumeAds() override { Note("DisableResumeAds"); }
    void EnableResumeAds() override { Note("EnableResumeAds"); }
    void LoadCollapsibleBanner() override { Note("LoadCollapsibleBanner"); }
    void ShowFreeMrec(const std::string& position, int32_t offsetY) override
    {
        Note("ShowFreeMrec", { position, std::to_string(offsetY) });
    }
    void HideFreeMrec() override { Note("HideFreeMrec"); }

private:
    // Writes the operation and its arguments as one text: RefCheckIn with "t" and "r" becomes
    // "RefCheckIn(t, r)". Arguments are not quoted, so a single empty one looks like none, as in
    // "GetUserInfo()", and a comma inside an argument looks like a separator.
    void Note(std::string_view operation, std::initializer_list<std::string> arguments = {})
    {
        std::string text(operation);
        text.push_back('(');
        bool first = true;
        for (const auto& argument : arguments) {
            if (!first) {
                text.append(", ");
            }
            first = false;
            text.append(argument);
        }
        text.push_back(')');
        // The time is read here, inside the call, so it is the moment of the call and not of the
        // later check.
        _state->calls.push_back({ std::move(text), host::Engine::Time() });
    }

    std::shared_ptr<State> _state;
};

} // namespace bridge_test
