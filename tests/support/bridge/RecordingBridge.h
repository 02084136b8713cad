#pragma once

#include "src/bridge/IZelvoBridge.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A bridge double that records every call, in order and with the app time it
// came at, in the text the real bridges write on the trace ("IsOnline()",
// "ShowInterAds(9999)", "LogEvent(open_scene, {...})"), and answers from the
// maps of its state. It never reports back: a test plays the native side's
// callbacks itself.
class RecordingBridge final : public prankcall::IZelvoBridge {
public:
    // What a question answers when the state's maps do not have it.
    enum class Defaults {
        // true for IsOnline and IsConsentFlowFinish; false, 0 and "" for every
        // other question and every remote value.
        Fixed,
        // The desktop stub's answers, remote values from their defaults.
        DesktopStub,
    };

    enum class CallKind {
        // Asked for a value and changed nothing: availability, kinds, cached
        // texts, remote values.
        Query,
        Action,
    };

    struct Call {
        std::string text;
        double time;
        CallKind kind;

        friend void PrintTo(const Call& call, std::ostream* out) { *out << call.text << " at " << call.time; }
    };

    // Shared with the test, which keeps reading it after the root object took
    // the bridge.
    struct State {
        explicit State(Defaults answersByDefault = Defaults::Fixed)
            : defaults(answersByDefault)
        {
        }

        Defaults defaults;
        std::vector<Call> calls;
        // Answers of the parameterless questions by operation name
        // ("IsInterAdsAvailable", "GetRectAdType", ...).
        std::map<std::string, bool, std::less<>> answers;
        std::map<std::string, int32_t, std::less<>> intAnswers;
        // Remote configuration by key.
        std::map<std::string, bool, std::less<>> remoteBools;
        std::map<std::string, int32_t, std::less<>> remoteInts;
        std::map<std::string, std::string, std::less<>> remoteStrings;

        std::vector<std::string> Texts() const;
        // What the bridge was asked to do: the calls that are not queries.
        std::vector<std::string> Actions() const;
        std::size_t Count(std::string_view text) const;
        std::vector<double> TimesOf(std::string_view text) const;
    };

    explicit RecordingBridge(std::shared_ptr<State> state);

    void WarmUp() override;
    bool IsVideoRewardAvailable() override;
    bool IsOnline() override;
    void ShowAds(const std::string& placementName) override;
    bool IsInterAdsAvailable() override;
    void ShowInterAds(int32_t requestCode) override;
    void ShowVideoAds(const std::string& placement, int32_t requestCode) override;
    void LogEvent(const std::string& eventName, const prankcall::EventData& eventData) override;
    void ActiveFlashLight() override;
    void Vibrate(int64_t durationInMs) override;
    void OpenInternetSetting() override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowNativeRectAd() override;
    void HideNativeRectAd() override;
    void ShowNativeBannerAd() override;
    void HideNativeBannerAd() override;
    int32_t GetGameplayAdType() override;
    int32_t GetRectAdType() override;
    void ShowRECTAds() override;
    void HideRECTAds() override;
    void SetDebugMode(bool isDebug) override;
    void OpenLoginScene() override;
    void GetUserInfo(const std::string& accessToken) override;
    void RefCheckIn(const std::string& accessToken, const std::string& refCode) override;
    std::string GetRefCodeCached() override;
    std::string GetCurrentAccessToken() override;
    bool DeepLinkHandle(const std::string& url) override;
    void JoinCampaign(const std::string& accessToken) override;
    void OpenRatePopup() override;
    bool IsCameraPermissionGranted() override;
    void RequestCameraPermission() override;
    void ShowAppSetting() override;
    bool IsShowReloadAd() override;
    bool IsShowSettingAd() override;
    int32_t GetRemoteConfigIntValue(const std::string& key) override;
    std::string GetRemoteConfigStringValue(const std::string& key) override;
    bool GetRemoteConfigBoolValue(const std::string& key) override;
    void LoadFBNative() override;
    void ShowFBNative() override;
    void HideFBNative() override;
    void HideAllBannerAds() override;
    void HideAllRectAds() override;
    void LoadOpenAppAds() override;
    void ShowOpenAppAds() override;
    bool IsOpenAppAdsAvailable() override;
    void DisableAdsInter() override;
    void EnableAdsInter() override;
    bool IsConsentFlowFinish() override;
    bool AdMobCanRequestAds() override;
    void DisableResumeAds() override;
    void EnableResumeAds() override;
    void LoadCollapsibleBanner() override;
    void ShowFreeMrec(const std::string& position, int32_t offsetY) override;
    void HideFreeMrec() override;

private:
    template<class... Args> void Record(CallKind kind, std::string_view operation, const Args&... arguments);
    bool Ask(std::string_view question);
    int32_t AskInt(std::string_view question);

    std::shared_ptr<State> _state;
};

} // namespace testing_support
