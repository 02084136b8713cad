#include "src/bridge/ZelvoSdkHelper.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/messaging/IMessageHub.h"
#include "host/messaging/MessageBroker.h"
#include "src/bridge/DefaultBridge.h"
#include "src/bridge/InterAdsCallback.h"
#include "src/bridge/NetworkStateEvent.h"
#include "src/bridge/Parser.h"
#include "src/bridge/TracingBridge.h"
#include "src/bridge/VideoAdsCallback.h"
#include "src/bridge/ZelvoConstants.h"
#include "src/bridge/ZelvoSdkCallbackMessage.h"
#include "src/core/CameraPermissionDeniedEvent.h"
#include "src/core/CameraPermissionGrantedEvent.h"
#include "src/core/DecimalText.h"
#include "src/core/ServiceLocator.h"
#include "src/core/ShakeDeviceEvent.h"

#include <stdexcept>

namespace prankcall {

namespace {

ZelvoSdkHelper::BridgeFactory DefaultFactory()
{
    // Wrapped in a lambda so that the bridge is made when Awake calls the factory, not when the
    // factory is stored.
    return [] { return MakeDefaultBridge(); };
}

ZelvoSdkHelper::BridgeFactory& Factory()
{
    // Created on first use and shared by every helper. The reset callback needs no capture because
    // factory is static, and it puts the default back.
    static ZelvoSdkHelper::BridgeFactory factory = DefaultFactory();
    static const host::ResetRegistration reset { [] { factory = DefaultFactory(); } };
    return factory;
}

void LogLine(std::string_view text)
{
    std::string line(ZelvoSdkHelper::LOG_TAG);
    line.push_back(' ');
    line.append(text);
    host::Log::Info(line);
}

// Adds no separator, so a head has to end with its own space.
void LogLine(std::string_view head, std::string_view value)
{
    std::string text(head);
    text.append(value);
    LogLine(text);
}

// Account data carries credentials and personal details: only its size reaches the log.
void LogWithheld(std::string_view name, std::string_view data)
{
    LogLine(std::string(name) + " length: " + std::to_string(data.size()));
}

// Resolved anew for each message, and callers publish at once instead of keeping the reference, so
// a hub registered later takes effect.
host::IMessageHub& Hub()
{
    const auto hub = ServiceLocator::Instance().Resolve<host::IMessageHub>();
    if (!hub) {
        throw std::logic_error("the message hub is registered empty");
    }
    return *hub;
}

// Each native callback by the name the native side sends, with its one text
// argument (which the callbacks without one ignore).
struct Callback {
    std::string_view name;
    void (*deliver)(ZelvoSdkHelper&, const std::string&);
};

constexpr Callback Callbacks[] = {
    { "OnVideoAdFailed", [](ZelvoSdkHelper& helper, const std::string& text) { helper.OnVideoAdFailed(text); } },
    { "OnVideoAdRewarded", [](ZelvoSdkHelper& helper, const std::string& text) { helper.OnVideoAdRewarded(text); } },
    { "OnVideoRewardedWithCode",
        [](ZelvoSdkHelper& helper, const std::string& text) { helper.OnVideoRewardedWithCode(text); } },
    { "OnShowInterAds", [](ZelvoSdkHelper& helper, const std::string& text) { helper.OnShowInterAds(text); } },
    { "OnLoginInComplete", [](ZelvoSdkHelper& helper, const std::string& text) { helper.OnLoginInComplete(text); } },
    { "OnGetUserInfo", [](ZelvoSdkHelper& helper, const std::string& text) { helper.OnGetUserInfo(text); } },
    { "OnGetUserInfoFailed",
        [](ZelvoSdkHelper& helper, const std::string& text) { helper.OnGetUserInfoFailed(text); } },
    { "OnRefCheckInSuccess", [](ZelvoSdkHelper& helper, const std::string&) { helper.OnRefCheckInSuccess(); } },
    { "OnRefCheckInFail", [](ZelvoSdkHelper& helper, const std::string& text) { helper.OnRefCheckInFail(text); } },
    { "OnGetRefDataSuccess",
        [](ZelvoSdkHelper& helper, const std::string& text) { helper.OnGetRefDataSuccess(text); } },
    { "OnGetRefDataFail", [](ZelvoSdkHelper& helper, const std::string& text) { helper.OnGetRefDataFail(text); } },
    { "OnNetworkAvailable", [](ZelvoSdkHelper& helper, const std::string& text) { helper.OnNetworkAvailable(text); } },
    { "OnNetworkLost", [](ZelvoSdkHelper& helper, const std::string& text) { helper.OnNetworkLost(text); } },
    { "OnDeviceShake", [](ZelvoSdkHelper& helper, const std::string&) { helper.OnDeviceShake(); } },
    { "OnCameraPermissionGranted",
        [](ZelvoSdkHelper& helper, const std::string&) { helper.OnCameraPermissionGranted(); } },
    { "OnCameraPermissionDenied",
        [](ZelvoSdkHelper& helper, const std::string& text) { helper.OnCameraPermissionDenied(text); } },
};

} // namespace

void ZelvoSdkHelper::SetBridgeFactory(BridgeFactory factory)
{
    // An empty function selects the default, so Awake always finds something to call. Bridges
    // already built are not replaced.
    Factory() = factory ? std::move(factory) : DefaultFactory();
}

ZelvoSdkHelper::ZelvoSdkHelper()
{
    for (const Callback& callback : Callbacks) {
        RegisterMessage(std::string(callback.name),
            [this, deliver = callback.deliver](const std::string& argument) { deliver(*this, argument); });
    }
}

std::vector<std::string_view> ZelvoSdkHelper::CallbackNames()
{
    std::vector<std::string_view> names;
    for (const Callback& callback : Callbacks) {
        names.push_back(callback.name);
    }
    return names;
}

ZelvoSdkHelper::~ZelvoSdkHelper() = default;

void ZelvoSdkHelper::Awake()
{
    PersistentSingleton::Awake();
    // Also on a copy that is about to be destroyed: the native side finds
    // the receiver by this name.
    GetGameObject().SetName(std::string(ZelvoConstants::SDK_OBJECT_NAME));
    // The first pair of parentheses fetches the factory, the second calls it. This has to precede
    // the deep link steps below, since handling a link throws without a bridge. A factory that
    // returns nothing leaves _zelvoBridge empty, because Traced passes that through.
    _zelvoBridge = Traced(Factory()());
    // The listener goes through this reference and tests it on each link, instead of relying on a
    // raw this.
    host::Ref<ZelvoSdkHelper> self(this);
    _deepLinkListener = host::Application::AddDeepLinkListener([self](const std::string& url) {
        if (ZelvoSdkHelper* live = self.Get()) {
            live->ApplicationOndeepLinkActivated(url);
        }
    });
    // A link that launched the app is picked up here and takes the same path as one delivered to
    // the listener.
    const std::string& coldStartUrl = host::Application::AbsoluteURL();
    if (!coldStartUrl.empty()) {
        host::Log::Info("Application Cold start from deeplink");
        ApplicationOndeepLinkActivated(coldStartUrl);
    } else {
        // Marks that no link came with the start; the first later link overwrites it.
        deeplinkURL = "[none]";
    }
}

void ZelvoSdkHelper::OnDestroy()
{
    // A destroyed copy must not be called back for later links.
    if (_deepLinkListener) {
        // Skipped if Awake never registered a listener; the reset makes a second OnDestroy do
        // nothing.
        host::Application::RemoveDeepLinkListener(*_deepLinkListener);
        _deepLinkListener.reset();
    }
}

void ZelvoSdkHelper::OnVideoAdFailed(const std::string& description)
{
    LogLine("OnVideoAdFailed ", description);
}

void ZelvoSdkHelper::OnVideoAdRewarded(const std::string& placement)
{
    LogLine("OnAdsComplete ", placement);
}

void ZelvoSdkHelper::OnVideoRewardedWithCode(const std::string& code)
{
    LogLine("OnAdsComplete  code: ", code);
    // Text that does not read as a number ends here, after the log line, so subscribers get no
    // message instead of one with the default code 0. The text 42 publishes requestCode 42.
    const auto requestCode = ReadDecimalInt32(code);
    if (!requestCode) {
        return;
    }
    VideoAdsCallback message(this);
    message.requestCode = *requestCode;
    Hub().Publish(message);
}

void ZelvoSdkHelper::OnShowInterAds(const std::string& code)
{
    LogLine("OnShowInterAds  code: ", code);
    const auto requestCode = ReadDecimalInt32(code);
    if (!requestCode) {
        return;
    }
    // Follows the same parsing rule as the video reward, but the number travels in code.
    InterAdsCallback message(this);
    message.code = *requestCode;
    Hub().Publish(message);
}

void ZelvoSdkHelper::OnLoginInComplete(const std::string& data)
{
    LogWithheld("OnLoginComplete", data);
    // The account and referral receivers publish this same type for success and failure alike, so
    // a subscriber has only the content to tell them apart.
    Hub().Publish(ZelvoSdkCallbackMessage(this, data));
}

void ZelvoSdkHelper::OnGetUserInfo(const std::string& data)
{
    LogWithheld("GetUserInfo", data);
    Hub().Publish(ZelvoSdkCallbackMessage(this, data));
}

void ZelvoSdkHelper::OnGetUserInfoFailed(const std::string& message)
{
    LogWithheld("OnGetUserInfoFailed", message);
    Hub().Publish(ZelvoSdkCallbackMessage(this, message));
}

void ZelvoSdkHelper::OnRefCheckInSuccess()
{
    LogLine("OnRefCheckInSuccess ");
    // This callback brings no data, so its own name serves as the content.
    Hub().Publish(ZelvoSdkCallbackMessage(this, "OnRefCheckInSuccess"));
}

void ZelvoSdkHelper::OnRefCheckInFail(const std::string& message)
{
    LogLine("OnRefCheckInFail ", message);
    Hub().Publish(ZelvoSdkCallbackMessage(this, message));
}

void ZelvoSdkHelper::OnGetRefDataSuccess(const std::string& data)
{
    LogLine("OnGetRefDataSuccess ", data);
    // Published before parsing, so text that is not JSON still reaches subscribers unchanged.
    Hub().Publish(ZelvoSdkCallbackMessage(this, data));
    // Stays unset unless a line is to be written. A code member with the text AB12 logs the tag
    // and AB12, an absent value logs the tag with nothing after it, and a number or a missing
    // member logs no second line.
    std::optional<std::string> code;
    try {
        const JsonValue value = Parser::Parse(data);
        if (const JsonValue* member = value.Find("code")) {
            if (member->IsString()) {
                code = member->AsString();
            } else if (member->IsAbsent()) {
                code.emplace();
            }
        }
    } catch (const std::exception&) {
        // Not JSON: only the second line is skipped.
    }
    if (code) {
        std::string line(REF_CODE_TAG);
        line.push_back(' ');
        line.append(*code);
        host::Log::Info(line);
    }
}

void ZelvoSdkHelper::OnGetRefDataFail(const std::string& message)
{
    LogLine("OnGetRefDataFail ", message);
    Hub().Publish(ZelvoSdkCallbackMessage(this, message));
}

void ZelvoSdkHelper::OnNetworkAvailable(const std::string&)
{
    // The argument is ignored. Gain and loss share one event type, so isAvailable alone tells them
    // apart.
    NetworkStateEvent message(this);
    message.isAvailable = true;
    Hub().Publish(message);
}

void ZelvoSdkHelper::OnNetworkLost(const std::string&)
{
    NetworkStateEvent message(this);
    message.isAvailable = false;
    Hub().Publish(message);
}

void ZelvoSdkHelper::OnDeviceShake()
{
    Hub().Publish(ShakeDeviceEvent(this));
}

void ZelvoSdkHelper::OnCameraPermissionGranted()
{
    // Subscribers on the hub do not see this one; they have to listen on the default broker. It
    // also works when no hub is registered.
    host::MessageBroker::Default().Publish(CameraPermissionGrantedEvent());
}

void ZelvoSdkHelper::OnCameraPermissionDenied(const std::string& sym)
{
    CameraPermissionDeniedEvent record;
    // The argument is handed on as it arrived, without being interpreted.
    record.Instruction = sym;
    host::MessageBroker::Default().Publish(record);
}

void ZelvoSdkHelper::ApplicationOndeepLinkActivated(const std::string& url)
{
    host::Log::Info("url: " + url);
    // Stored before the bridge is consulted, so the link is kept even if the bridge declines it or
    // the check below throws.
    deeplinkURL = url;
    // Empty when Awake has not run yet or the factory returned no bridge.
    if (!_zelvoBridge) {
        throw std::logic_error("ZelvoSdkHelper has no bridge to read the deep link");
    }
    if (_zelvoBridge->DeepLinkHandle(url)) {
        host::Log::Info("OndeepLinkActivated");
    }
}

} // namespace prankcall
