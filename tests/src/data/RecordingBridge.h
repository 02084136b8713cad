/*
 * Stands in for the platform bridge in tests: each override appends its own name to a shared log
 * and gives a fixed answer, while the three remote-config getters take theirs from maps that the
 * test fills. A test can keep its handle on the log, give the bridge away to an owner, and still
 * read the calls or change the remote values afterwards. All calls go into one list, so their
 * order across methods can be checked as well as their number. Nothing here locks, so the bridge
 * and the test must not use the log from two threads at once.
 */
#pragma once

#include "src/bridge/IZelvoBridge.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace data_test {

// What a RecordingBridge was asked, and the remote values it answers. Shared
// with the test, which outlives the bridge the root object owns.
struct BridgeLog {
    // In call order, repeats kept. The remote-config getters add their key in brackets, as
    // LogEvent does with its event; the other entries are bare method names.
    std::vector<std::string> calls;
    // Read afresh on each getter call, so a value the test changes midway is what the next call
    // answers.
    std::map<std::string, std::string> remoteStrings;
    std::map<std::string, int32_t> remoteInts;
    std::map<std::string, bool> remoteBools;

    // Compares whole entries, so a recorded argument must be part of the text: after one
    // GetRemoteConfigIntValue("a"), Count("GetRemoteConfigIntValue") is 0 and
    // Count("GetRemoteConfigIntValue(a)") is 1.
    int Count(const std::string& call) const
    {
        int count = 0;
        for (const auto& made : calls) {
            count += made == call ? 1 : 0;
        }
        return count;
    }
};

// A bridge that records every call by name (LogEvent also with the event's
// name) and answers remote values from the log's maps; keys it does not know
// answer "", 0 and false.
class RecordingBridge : public prankcall::IZelvoBridge {
public:
    // The log must not be null, since each override writes to it without a check.
    explicit RecordingBridge(std::shared_ptr<BridgeLog> log)
        : _log(std::move(log))
    {
    }

    void WarmUp() override { Record("WarmUp"); }
    // The comma operator records the call first and then yields the fixed answer, so asking leaves
    // a trace even though the answer cannot vary.
    bool IsVideoRewardAvailable() override { return Record("IsVideoRewardAvailable"), false; }
    bool IsOnline() override { return Record("IsOnline"), true; }
    void ShowAds(const std::string&) override { Record("ShowAds"); }
    bool IsInterAdsAvailable() override { return Record("IsInterAdsAvailable"), false; }
    void ShowInterAds(int32_t) override { Record("ShowInterAds"); }
    void ShowVideoAds(const std::string&, int32_t) override { Record("ShowVideoAds"); }
    // The event data is dropped: a test can tell that an event was sent and how often, but not
    // what it carried.
    void LogEvent(const std::string& eventName, const prankcall::EventData&) override
    {
        Record("LogEvent(" + eventName + ")");
    }
    void ActiveFlashLight() override { Record("ActiveFlashLight"); }
    void Vibrate(int64_t) override { Record("Vibrate"); }
    void OpenInternetSetting() override { Record("OpenInternetSetting"); }
    void ShowBanner() override { Record("ShowBanner"); }
    void HideBanner() override { Record("HideBanner"); }
    void ShowNativeRectAd() override { Record("ShowNativeRectAd"); }
    void HideNativeRectAd() override { Record("HideNativeRectAd"); }
    void ShowNativeBannerAd() override { Record("ShowNativeBannerAd"); }
    void HideNativeBannerAd() override { Record("HideNativeBannerAd"); }
    int32_t GetGameplayAdType() override { return Record("GetGameplayAdType"), 0; }
    int32_t GetRectAdType() override { return Record("GetRectAdType"), 0; }
    void ShowRECTAds() override { Record("ShowRECTAds"); }
    void HideRECTAds() override { Record("HideRECTAds"); }
    void SetDebugMode(bool) override { Record("SetDebugMode"); }
    void OpenLoginScene() override { Record("OpenLoginScene"); }
    void GetUserInfo(const std::string&) override { Record("GetUserInfo"); }
    void RefCheckIn(const std::string&, const std::string&) override { Record("RefCheckIn"); }
    std::string GetRefCodeCached() override { return Record("GetRefCodeCached"), ""; }
    std::string GetCurrentAccessToken() override { return Record("GetCurrentAccessToken"), ""; }
    bool DeepLinkHandle(const std::string&) override { return Record("DeepLinkHandle"), false; }
    void JoinCampaign(const std::string&) override { Record("JoinCampaign"); }
    void OpenRatePopup() override { Record("OpenRatePopup"); }
    bool IsCameraPermissionGranted() override { return Record("IsCameraPermissionGranted"), true; }
    void RequestCameraPermission() override { Record("RequestCameraPermission"); }
    void ShowAppSetting() override { Record("ShowAppSetting"); }
    bool IsShowReloadAd() override { return Record("IsShowReloadAd"), false; }
    bool IsShowSettingAd() override { return Record("IsShowSettingAd"), false; }
    // The key is recorded even when the map lacks it, so a test can see which keys were asked for.
    // Looking up with find matters: operator[] would insert a zero entry into the test's own map.
    int32_t GetRemoteConfigIntValue(const std::string& key) override
    {
        Record("GetRemoteConfigIntValue(" + key + ")");
        const auto found = _log->remoteInts.find(key);
        return found == _log->remoteInts.end() ? 0 : found->second;
    }
    std::string GetRemoteConfigStringValue(const std::string& key) override
    {
        Record("GetRemoteConfigStringValue(" + key + ")");
        const auto found = _log->remoteStrings.find(key);
        return found == _log->remoteStrings.end() ? "" : found->second;
    }
    bool GetRemoteConfigBoolValue(const std::string& key) override
    {
        Record("GetRemoteConfigBoolValue(" + key + ")");
        const auto found = _log->remoteBools.find(key);
        // The end check must come first, because the end iterator may not be dereferenced. A key
        // stored as false and a missing key give the same answer.
        return found != _log->remoteBools.end() && found->second;
    }
    void LoadFBNative() override { Record("LoadFBNative"); }
    void ShowFBNative() override { Record("ShowFBNative"); }
    void HideFBNative() override { Record("HideFBNative"); }
    void HideAllBannerAds() override { Record("HideAllBannerAds"); }
    void HideAllRectAds() override { Record("HideAllRectAds"); }
    void LoadOpenAppAds() override { Record("LoadOpenAppAds"); }
    void ShowOpenAppAds() override { Record("ShowOpenAppAds"); }
    bool IsOpenAppAdsAvailable() override { return Record("IsOpenAppAdsAvailable"), false; }
    void DisableAdsInter() override { Record("DisableAdsInter"); }
    void EnableAdsInter() override { Record("EnableAdsInter"); }
    bool IsConsentFlowFinish() override { return Record("IsConsentFlowFinish"), true; }
    bool AdMobCanRequestAds() override { return Record("AdMobCanRequestAds"), true; }
    void DisableResumeAds() override { Record("DisableResumeAds"); }
    void EnableResumeAds() override { Record("EnableResumeAds"); }
    void LoadCollapsibleBanner() override { Record("LoadCollapsibleBanner"); }
    void ShowFreeMrec(const std::string&, int32_t) override { Record("ShowFreeMrec"); }
    void HideFreeMrec() override { Record("HideFreeMrec"); }

private:
    void Record(std::string call) { _log->calls.push_back(std::move(call)); }

    std::shared_ptr<BridgeLog> _log;
};

} // namespace data_test
