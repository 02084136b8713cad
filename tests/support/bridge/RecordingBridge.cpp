/*
 * Implements a bridge double that turns each call into a text entry with its engine time and kind,
 * then answers from maps that a test can fill. Actions go straight to Record, yes/no questions go
 * through Ask, the ad type questions through AskInt, and remote values through Answer. The call is
 * recorded before its answer is looked up, so questions show up in the list too. Bridge and test
 * share one State, so a change to its maps or defaults counts from the next question on.
 */
#include "tests/support/bridge/RecordingBridge.h"

#include "host/engine/Engine.h"
#include "src/bridge/BridgeTrace.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "src/bridge/Serializer.h"

#include <algorithm>
#include <span>
#include <utility>

namespace testing_support {

namespace {

using prankcall::RemoteConfigKeys;
using prankcall::RemoteConfigKind;

// Matched against the exact operation name passed to Ask, so renaming an operation means changing
// its entry here as well.
constexpr std::string_view TrueWhateverTheDefaults[] = { "IsOnline", "IsConsentFlowFinish" };
// Besides those, as the desktop stub answers.
constexpr std::string_view TrueOnTheDesktopStub[]
    = { "IsVideoRewardAvailable", "IsInterAdsAvailable", "IsOpenAppAdsAvailable", "AdMobCanRequestAds" };

bool Contains(std::span<const std::string_view> names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// With no map entry, "IsInterAdsAvailable" is false under Fixed and true under DesktopStub, while
// "IsOnline" is true under both. A name in neither list, such as "IsShowReloadAd", is false in
// both modes.
bool DefaultAnswer(RecordingBridge::Defaults defaults, std::string_view question)
{
    return Contains(TrueWhateverTheDefaults, question)
        || (defaults == RecordingBridge::Defaults::DesktopStub && Contains(TrueOnTheDesktopStub, question));
}

// The map's value, else the desktop stub's when it is the default, else the
// type's zero.
template<class Map, class Stub>
typename Map::mapped_type Answer(
    const Map& values, std::string_view key, RecordingBridge::Defaults defaults, const Stub& stub)
{
    // A stored value wins in either mode, even when it is false or 0, so a test can override a
    // default in both directions.
    if (const auto found = values.find(key); found != values.end()) {
        return found->second;
    }
    using Value = typename Map::mapped_type;
    // The stub is called only in desktop stub mode and only for a key the map lacks. Converting
    // its result to the map's value type gives both branches the same type.
    return defaults == RecordingBridge::Defaults::DesktopStub ? Value(stub()) : Value {};
}

} // namespace

// Returns queries and actions together, in call order.
std::vector<std::string> RecordingBridge::State::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& call : calls) {
        texts.push_back(call.text);
    }
    return texts;
}

// Leaves out the queries but keeps the order: after IsOnline() and then ShowBanner(), only
// "ShowBanner()" is returned.
std::vector<std::string> RecordingBridge::State::Actions() const
{
    std::vector<std::string> texts;
    for (const auto& call : calls) {
        if (call.kind == CallKind::Action) {
            texts.push_back(call.text);
        }
    }
    return texts;
}

// Compares the whole text, arguments included. "ShowInterAds(9999)" does not count a call with
// another code, and the bare name "ShowInterAds" counts nothing.
std::size_t RecordingBridge::State::Count(std::string_view text) const
{
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [text](const Call& call) { return call.text == text; }));
}

// Gives one time for each matching call, in call order, and an empty list if there was none. The
// text must match in full, as in Count.
std::vector<double> RecordingBridge::State::TimesOf(std::string_view text) const
{
    std::vector<double> times;
    for (const auto& call : calls) {
        if (call.text == text) {
            times.push_back(call.time);
        }
    }
    return times;
}

// The state must not be null: every operation writes to it without checking.
RecordingBridge::RecordingBridge(std::shared_ptr<State> state)
    : _state(std::move(state))
{
}

// Defined here and not in the header, which works because its callers are all in this source file.
template<class... Args>
void RecordingBridge::Record(CallKind kind, std::string_view operation, const Args&... arguments)
{
    // The braces fill Call by position, so they must follow its field order of text, time and
    // kind. The time is read now, at the moment of the call.
    _state->calls.push_back({ prankcall::BridgeTrace::Format(operation, arguments...), host::Engine::Time(), kind });
}

// The name serves as the recorded operation, the key into the answers map and the entry sought in
// the default lists, so all of them must be spelled alike.
bool RecordingBridge::Ask(std::string_view question)
{
    Record(CallKind::Query, question);
    // An entry of false for "IsOnline" beats its built-in true, which is how a test plays being
    // offline.
    if (const auto found = _state->answers.find(question); found != _state->answers.end()) {
        return found->second;
    }
    return DefaultAnswer(_state->defaults, question);
}

// Unlike Ask, this ignores the defaults mode: without an entry in intAnswers the result is 0 in
// both modes.
int32_t RecordingBridge::AskInt(std::string_view question)
{
    Record(CallKind::Query, question);
    const auto found = _state->intAnswers.find(question);
    return found == _state->intAnswers.end() ? 0 : found->second;
}

void RecordingBridge::WarmUp()
{
    Record(CallKind::Action, "WarmUp");
}

bool RecordingBridge::IsVideoRewardAvailable()
{
    return Ask("IsVideoRewardAvailable");
}

bool RecordingBridge::IsOnline()
{
    return Ask("IsOnline");
}

void RecordingBridge::ShowAds(const std::string& placementName)
{
    Record(CallKind::Action, "ShowAds", placementName);
}

bool RecordingBridge::IsInterAdsAvailable()
{
    return Ask("IsInterAdsAvailable");
}

// Only records the request. Nothing reports that the ad was shown or closed, so a test that needs
// such an outcome must play it itself.
void RecordingBridge::ShowInterAds(int32_t requestCode)
{
    Record(CallKind::Action, "ShowInterAds", requestCode);
}

void RecordingBridge::ShowVideoAds(const std::string& placement, int32_t requestCode)
{
    Record(CallKind::Action, "ShowVideoAds", placement, requestCode);
}

void RecordingBridge::LogEvent(const std::string& eventName, const prankcall::EventData& eventData)
{
    // The event data is serialised into the text, so a test that matches the call must give the
    // serialised form as well as the name.
    Record(CallKind::Action, "LogEvent", eventName, prankcall::Serializer::Serialize(eventData));
}

void RecordingBridge::ActiveFlashLight()
{
    Record(CallKind::Action, "ActiveFlashLight");
}

void RecordingBridge::Vibrate(int64_t durationInMs)
{
    Record(CallKind::Action, "Vibrate", durationInMs);
}

void RecordingBridge::OpenInternetSetting()
{
    Record(CallKind::Action, "OpenInternetSetting");
}

// No banner state is kept: a repeated show, or a hide with no show before it, is recorded like any
// other call.
void RecordingBridge::ShowBanner()
{
    Record(CallKind::Action, "ShowBanner");
}

void RecordingBridge::HideBanner()
{
    Record(CallKind::Action, "HideBanner");
}

void RecordingBridge::ShowNativeRectAd()
{
    Record(CallKind::Action, "ShowNativeRectAd");
}

void RecordingBridge::HideNativeRectAd()
{
    Record(CallKind::Action, "HideNativeRectAd");
}

void RecordingBridge::ShowNativeBannerAd()
{
    Record(CallKind::Action, "ShowNativeBannerAd");
}

void RecordingBridge::HideNativeBannerAd()
{
    Record(CallKind::Action, "HideNativeBannerAd");
}

int32_t RecordingBridge::GetGameplayAdType()
{
    // Set through intAnswers under this operation's name, not through the remote configuration
    // maps.
    return AskInt("GetGameplayAdType");
}

int32_t RecordingBridge::GetRectAdType()
{
    return AskInt("GetRectAdType");
}

void RecordingBridge::ShowRECTAds()
{
    Record(CallKind::Action, "ShowRECTAds");
}

void RecordingBridge::HideRECTAds()
{
    Record(CallKind::Action, "HideRECTAds");
}

void RecordingBridge::SetDebugMode(bool isDebug)
{
    Record(CallKind::Action, "SetDebugMode", isDebug);
}

void RecordingBridge::OpenLoginScene()
{
    Record(CallKind::Action, "OpenLoginScene");
}

void RecordingBridge::GetUserInfo(const std::string& accessToken)
{
    // The token becomes part of the recorded text, so a test has to include it to match this call.
    Record(CallKind::Action, "GetUserInfo", accessToken);
}

void RecordingBridge::RefCheckIn(const std::string& accessToken, const std::string& refCode)
{
    Record(CallKind::Action, "RefCheckIn", accessToken, refCode);
}

std::string RecordingBridge::GetRefCodeCached()
{
    // Counted as a query, so it stays out of Actions. State has no map for this text, so a test
    // cannot choose the answer.
    Record(CallKind::Query, "GetRefCodeCached");
    return {};
}

std::string RecordingBridge::GetCurrentAccessToken()
{
    Record(CallKind::Query, "GetCurrentAccessToken");
    return {};
}

bool RecordingBridge::DeepLinkHandle(const std::string& url)
{
    // Recorded as an action although it returns a value. The result is fixed at false and does not
    // go through Ask, so an entry in the answers map has no effect.
    Record(CallKind::Action, "DeepLinkHandle", url);
    return false;
}

void RecordingBridge::JoinCampaign(const std::string& accessToken)
{
    Record(CallKind::Action, "JoinCampaign", accessToken);
}

void RecordingBridge::OpenRatePopup()
{
    Record(CallKind::Action, "OpenRatePopup");
}

bool RecordingBridge::IsCameraPermissionGranted()
{
    // In neither default list, so it is false in both modes until a test adds an entry.
    return Ask("IsCameraPermissionGranted");
}

// Does not grant anything: IsCameraPermissionGranted goes on giving its earlier answer until the
// test changes the map.
void RecordingBridge::RequestCameraPermission()
{
    Record(CallKind::Action, "RequestCameraPermission");
}

void RecordingBridge::ShowAppSetting()
{
    Record(CallKind::Action, "ShowAppSetting");
}

bool RecordingBridge::IsShowReloadAd()
{
    return Ask("IsShowReloadAd");
}

bool RecordingBridge::IsShowSettingAd()
{
    return Ask("IsShowSettingAd");
}

int32_t RecordingBridge::GetRemoteConfigIntValue(const std::string& key)
{
    // The key is recorded as an argument, so reads of different keys can be counted apart.
    Record(CallKind::Query, "GetRemoteConfigIntValue", key);
    // A value in remoteInts comes first. Without one, Fixed gives 0, while DesktopStub gives the
    // table's default for an integer key, or UNKNOWN_INT if the lookup finds no entry.
    return Answer(_state->remoteInts, key, _state->defaults, [&key] {
        const auto entry = RemoteConfigKeys::Find(key, RemoteConfigKind::Int);
        return entry ? entry->intDefault : RemoteConfigKeys::UNKNOWN_INT;
    });
}

std::string RecordingBridge::GetRemoteConfigStringValue(const std::string& key)
{
    Record(CallKind::Query, "GetRemoteConfigStringValue", key);
    return Answer(_state->remoteStrings, key, _state->defaults, [&key] {
        // Looks the key up as a string one; if there is no such entry, the stub falls back on
        // UNKNOWN_STRING.
        const auto entry = RemoteConfigKeys::Find(key, RemoteConfigKind::String);
        return entry ? entry->stringDefault : RemoteConfigKeys::UNKNOWN_STRING;
    });
}

bool RecordingBridge::GetRemoteConfigBoolValue(const std::string& key)
{
    Record(CallKind::Query, "GetRemoteConfigBoolValue", key);
    return Answer(_state->remoteBools, key, _state->defaults, [&key] {
        // An entry whose default is false and a key with no entry take different paths here: the
        // first gives its own default, the second UNKNOWN_BOOL.
        const auto entry = RemoteConfigKeys::Find(key, RemoteConfigKind::Bool);
        return entry ? entry->boolDefault : RemoteConfigKeys::UNKNOWN_BOOL;
    });
}

void RecordingBridge::LoadFBNative()
{
    Record(CallKind::Action, "LoadFBNative");
}

void RecordingBridge::ShowFBNative()
{
    Record(CallKind::Action, "ShowFBNative");
}

void RecordingBridge::HideFBNative()
{
    Record(CallKind::Action, "HideFBNative");
}

void RecordingBridge::HideAllBannerAds()
{
    Record(CallKind::Action, "HideAllBannerAds");
}

void RecordingBridge::HideAllRectAds()
{
    Record(CallKind::Action, "HideAllRectAds");
}

// Loading has no effect on IsOpenAppAdsAvailable, whose answer comes from the map or the defaults
// mode alone.
void RecordingBridge::LoadOpenAppAds()
{
    Record(CallKind::Action, "LoadOpenAppAds");
}

void RecordingBridge::ShowOpenAppAds()
{
    Record(CallKind::Action, "ShowOpenAppAds");
}

bool RecordingBridge::IsOpenAppAdsAvailable()
{
    return Ask("IsOpenAppAdsAvailable");
}

// Does not switch IsInterAdsAvailable off: the double keeps no link between the two, so a test
// that wants that sets the answer itself.
void RecordingBridge::DisableAdsInter()
{
    Record(CallKind::Action, "DisableAdsInter");
}

void RecordingBridge::EnableAdsInter()
{
    Record(CallKind::Action, "EnableAdsInter");
}

bool RecordingBridge::IsConsentFlowFinish()
{
    // True in both modes unless the map says otherwise, so a test of an unfinished consent flow
    // must store false.
    return Ask("IsConsentFlowFinish");
}

bool RecordingBridge::AdMobCanRequestAds()
{
    return Ask("AdMobCanRequestAds");
}

void RecordingBridge::DisableResumeAds()
{
    Record(CallKind::Action, "DisableResumeAds");
}

void RecordingBridge::EnableResumeAds()
{
    Record(CallKind::Action, "EnableResumeAds");
}

void RecordingBridge::LoadCollapsibleBanner()
{
    Record(CallKind::Action, "LoadCollapsibleBanner");
}

void RecordingBridge::ShowFreeMrec(const std::string& position, int32_t offsetY)
{
    // Both arguments go into the text, so calls that differ only in the offset are counted as
    // different.
    Record(CallKind::Action, "ShowFreeMrec", position, offsetY);
}

void RecordingBridge::HideFreeMrec()
{
    Record(CallKind::Action, "HideFreeMrec");
}

} // namespace testing_support
