/*
 * Checks the component that receives messages from the native side, from the posted message to the
 * log line and the event it publishes. Send posts a method name and an argument to a fixed object
 * name and runs one frame; PlaceReceiver must come first, because the receiver gives its object
 * that name while coming alive. Spies on the hub or the broker collect what is published, and most
 * log checks compare complete lists of lines, so an extra line fails as well. Deep links reach the
 * receiver through the host application instead, and the last part covers duplicates and the
 * default bridge.
 */
#include "src/bridge/ZelvoSdkHelper.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "src/bridge/EditorBridge.h"
#include "src/bridge/InterAdsCallback.h"
#include "src/bridge/NetworkStateEvent.h"
#include "src/bridge/TracingBridge.h"
#include "src/bridge/VideoAdsCallback.h"
#include "src/bridge/ZelvoConstants.h"
#include "src/bridge/ZelvoSdkCallbackMessage.h"
#include "src/core/CameraPermissionDeniedEvent.h"
#include "src/core/CameraPermissionGrantedEvent.h"
#include "src/core/DecimalText.h"
#include "src/core/ShakeDeviceEvent.h"
#include "tests/src/bridge/BridgeTestSupport.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using host::Engine;
using prankcall::ZelvoSdkHelper;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ZelvoSdkHelperTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // Must be set before a receiver is placed, since the receiver gets its bridge while coming
        // alive. The tests of the default bridge replace it with nullptr.
        ZelvoSdkHelper::SetBridgeFactory([] { return std::make_unique<prankcall::EditorBridge>(); });
        hub = bridge_test::RegisterHub();
    }

    // The receiver as the first scene holds it, on an object of its own.
    static ZelvoSdkHelper& PlaceReceiver()
    {
        // The object starts under another name on purpose, so finding "ZelvoSdkHelper" later
        // proves that the receiver renamed it.
        return host::GameObject::Create("SdkReceiver").AddComponent<ZelvoSdkHelper>();
    }

    // A callback as the native side sends it: a named message, delivered at the next frame.
    static void Send(const std::string& method, const std::string& argument)
    {
        Engine::PostNativeMessage(std::string(prankcall::ZelvoConstants::SDK_OBJECT_NAME), method, argument);
        // Posting alone runs no handler; this frame delivers the message, so callers can check
        // results right after Send.
        Engine::Step();
    }

    // Kept so that tests can attach spies to the same hub that the receiver finds in the
    // ServiceLocator.
    std::shared_ptr<host::IMessageHub> hub;
};

struct CodeCase {
    const char* text;
    // An empty optional means the text is rejected as a whole, which differs from a valid code of
    // 0.
    std::optional<int32_t> code;
};

// Used both for the parser alone and for the callbacks built on it. Blanks may surround the number
// but not split it, and one sign is allowed. Values outside the range are rejected, not wrapped or
// clamped: 2147483647 is read, 2147483648 is not.
const CodeCase codeCases[] = {
    { "12", 12 },
    { " 12 ", 12 },
    { "\t12\r\n", 12 },
    { "+12", 12 },
    { "-12", -12 },
    { " -0 ", 0 },
    { "0009999", 9999 },
    { "2147483647", INT32_MAX },
    { "-2147483648", INT32_MIN },
    { "12.0", std::nullopt },
    { "abc", std::nullopt },
    { "", std::nullopt },
    { "   ", std::nullopt },
    { "+", std::nullopt },
    { "-", std::nullopt },
    { "+-12", std::nullopt },
    { "1 2", std::nullopt },
    { "1,000", std::nullopt },
    { "0x10", std::nullopt },
    { "12abc", std::nullopt },
    { "2147483648", std::nullopt },
    { "-2147483649", std::nullopt },
    { "99999999999999999999999", std::nullopt },
};

TEST_F(ZelvoSdkHelperTest, RequestCodesAreReadAsSignedDecimalInt32WithOptionalBlanksAndNothingElse)
{
    for (const auto& row : codeCases) {
        EXPECT_EQ(prankcall::ReadDecimalInt32(row.text), row.code) << '"' << row.text << '"';
    }
}

TEST_F(ZelvoSdkHelperTest, AdCallbacksPublishTheCodeReadAsANumberOrNothingAfterTheirLogLine)
{
    PlaceReceiver();
    for (const auto& row : codeCases) {
        // New spies for each row keep the counts per row; a shared spy would still hold the events
        // of earlier rows.
        bridge_test::HubSpy<prankcall::InterAdsCallback> inter(*hub);
        bridge_test::HubSpy<prankcall::VideoAdsCallback> video(*hub);
        host::Log::Clear();

        Send("OnShowInterAds", row.text);
        Send("OnVideoRewardedWithCode", row.text);

        const std::string text = row.text;
        // The text is logged as it came, blanks included, even when it is no number. The second
        // line says OnAdsComplete although the message was OnVideoRewardedWithCode, so searching
        // the log for the method name does not find it.
        EXPECT_THAT(bridge_test::LogTexts(),
            ElementsAre("[ZelvoSdk] OnShowInterAds  code: " + text, "[ZelvoSdk] OnAdsComplete  code: " + text))
            << '"' << text << '"';
        // " -0 " publishes one event with code 0, while "abc" publishes none. A subscriber
        // therefore never gets a made-up 0 for unreadable text.
        if (row.code) {
            ASSERT_EQ(inter.received.size(), 1U) << text;
            ASSERT_EQ(video.received.size(), 1U) << text;
            EXPECT_EQ(inter.received[0].code, *row.code);
            EXPECT_EQ(video.received[0].requestCode, *row.code);
        } else {
            EXPECT_THAT(inter.received, IsEmpty()) << text;
            EXPECT_THAT(video.received, IsEmpty()) << text;
        }
    }
}

TEST_F(ZelvoSdkHelperTest, ComingAliveNamesTheObjectForTheNativeSideAndMarksNoDeepLink)
{
    auto& receiver = PlaceReceiver();

    EXPECT_EQ(receiver.GetGameObject().Name(), "ZelvoSdkHelper");
    EXPECT_TRUE(receiver.IsKeptInstance());
    // With no link at start the field holds this marker, not an empty string.
    EXPECT_EQ(receiver.deeplinkURL, "[none]");
    ASSERT_NE(receiver.NativeBridge(), nullptr);
    EXPECT_EQ(&ZelvoSdkHelper::Instance(), &receiver);
}

TEST_F(ZelvoSdkHelperTest, EveryNamedCallbackIsHandledAndLandsOnItsBus)
{
    auto& receiver = PlaceReceiver();
    bridge_test::HubSpy<prankcall::ZelvoSdkCallbackMessage> account(*hub);
    bridge_test::HubSpy<prankcall::NetworkStateEvent> network(*hub);
    bridge_test::HubSpy<prankcall::ShakeDeviceEvent> shake(*hub);
    // The camera events travel over the broker, not the hub, and so need the other kind of spy.
    bridge_test::BrokerSpy<prankcall::CameraPermissionGrantedEvent> granted;
    bridge_test::BrokerSpy<prankcall::CameraPermissionDeniedEvent> denied;

    Send("OnVideoAdFailed", "no fill");
    Send("OnVideoAdRewarded", "placement-1");
    Send("OnRefCheckInSuccess", "ignored");
    Send("OnRefCheckInFail", "already checked in");
    Send("OnGetRefDataFail", "no data");
    // The arguments of the two network messages carry no meaning: the method name alone decides
    // whether isAvailable is false or true.
    Send("OnNetworkLost", "whatever");
    Send("OnNetworkAvailable", "");
    Send("OnDeviceShake", "ignored");
    Send("OnCameraPermissionGranted", "ignored");
    Send("OnCameraPermissionDenied", "ShowAlert");
    Send("OnCameraPermissionDenied", "");
    Send("OnCameraPermissionDenied", "Later");

    // A message without a handler is logged as a warning, so a renamed or unbound callback shows
    // up here.
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 0U) << "a callback has no handler";
    std::vector<std::string> contents;
    for (const auto& message : account.received) {
        contents.push_back(message.Content);
        EXPECT_EQ(message.SenderAs<ZelvoSdkHelper>(), &receiver);
    }
    // The check-in success publishes its own method name and drops the argument "ignored", while
    // the two failures publish the argument they were given.
    EXPECT_THAT(contents, ElementsAre("OnRefCheckInSuccess", "already checked in", "no data"));
    ASSERT_EQ(network.received.size(), 2U);
    EXPECT_FALSE(network.received[0].isAvailable);
    EXPECT_TRUE(network.received[1].isAvailable);
    ASSERT_EQ(shake.received.size(), 1U);
    EXPECT_EQ(shake.received[0].SenderAs<ZelvoSdkHelper>(), &receiver);
    EXPECT_EQ(granted.received.size(), 1U);
    std::vector<std::string> instructions;
    for (const auto& record : denied.received) {
        instructions.push_back(record.Instruction);
    }
    // An empty instruction is still published, as an empty text.
    EXPECT_THAT(instructions, ElementsAre("ShowAlert", "", "Later"));
    // Five lines for twelve messages: the network, shake and camera callbacks log nothing. The
    // check-in success line ends in a blank because its argument is left out.
    EXPECT_THAT(bridge_test::LogTexts(),
        ElementsAre("[ZelvoSdk] OnVideoAdFailed no fill", "[ZelvoSdk] OnAdsComplete placement-1",
            "[ZelvoSdk] OnRefCheckInSuccess ", "[ZelvoSdk] OnRefCheckInFail already checked in",
            "[ZelvoSdk] OnGetRefDataFail no data"));
}

// What a scenario checks its native lines against before the app runs.
TEST_F(ZelvoSdkHelperTest, TheCallbackNamesItListsAreTheMessagesItTakes)
{
    PlaceReceiver();
    const auto names = ZelvoSdkHelper::CallbackNames();
    // Adding or removing a callback means changing this count too.
    EXPECT_EQ(names.size(), 16U);
    for (const std::string_view name : names) {
        Send(std::string(name), "1");
    }
    // The counter-check: without a name that is certain to fail, an empty list could also mean
    // that the search text below no longer matches the warning.
    Send("OnNoSuchCallback", "1");
    std::vector<std::string> unhandled;
    for (const std::string& text : bridge_test::LogTexts()) {
        if (text.find("has no handler") != std::string::npos) {
            unhandled.push_back(text);
        }
    }
    EXPECT_THAT(unhandled, ElementsAre(HasSubstr("OnNoSuchCallback")));
}

TEST_F(ZelvoSdkHelperTest, ReferralDataIsPublishedUnchangedAndItsCodeLoggedWhenItHasOne)
{
    PlaceReceiver();
    struct Case {
        std::string data;
        // Empty when the data yields no code to log, so the first line stands alone.
        std::optional<std::string> secondLine;
    };
    // A null code counts as present and logs an empty text, and of two equal keys the last wins,
    // giving "B". A number, an array, a bare string or cut-off JSON gives no second line. The row
    // of 5000 open brackets checks that deep nesting is survived and still published.
    const Case cases[] = {
        { R"({"code":"X1","link":"https://example.org/r/X1"})", "[Ref] X1" },
        { R"({"code":null})", "[Ref] " },
        { R"({"code":"A","code":"B"})", "[Ref] B" },
        { "", std::nullopt },
        { R"({"code":"X1")", std::nullopt },
        { R"({"code":5})", std::nullopt },
        { R"({"link":"x"})", std::nullopt },
        { R"(["code","X1"])", std::nullopt },
        { R"("X1")", std::nullopt },
        { std::string(5000, '[') + "\"deep\"", std::nullopt },
    };
    for (const auto& row : cases) {
        bridge_test::HubSpy<prankcall::ZelvoSdkCallbackMessage> account(*hub);
        host::Log::Clear();

        Send("OnGetRefDataSuccess", row.data);

        // One message per row, even for broken JSON: reading the code serves the log and never
        // holds back the data. The shortened text keeps a failure of the long row readable.
        ASSERT_EQ(account.received.size(), 1U) << row.data.substr(0, 40);
        EXPECT_EQ(account.received[0].Content, row.data);
        std::vector<std::string> expected { "[ZelvoSdk] OnGetRefDataSuccess " + row.data };
        if (row.secondLine) {
            expected.push_back(*row.secondLine);
        }
        EXPECT_EQ(bridge_test::LogTexts(), expected) << row.data.substr(0, 40);
    }
}

TEST_F(ZelvoSdkHelperTest, AccountCallbacksNeverWriteTheirDataToTheLog)
{
    const std::string login = R"({"access_token":"tok-MARKER-7f3a9c","refresh_token":"ref-MARKER-51d2"})";
    const std::string userInfo = R"({"email":"mail-MARKER-0b8e@example.org","phone":"+1555MARKER9"})";
    const std::string failure = "user MARKER-c4d1 has no account";
    // The fragments stand beside the common word so that a line holding just the tail of a value,
    // such as "7f3a9c", is caught as well.
    const std::vector<std::string> markers = { "MARKER", "7f3a9c", "51d2", "0b8e", "c4d1" };
    const auto expectNoMarker = [&](const std::string& when) {
        // Scans all lines, not just the newest. The log is not cleared during this test, so each
        // later scan covers the earlier steps again.
        for (const auto& line : host::Log::Lines()) {
            for (const auto& marker : markers) {
                EXPECT_THAT(line.text, testing::Not(HasSubstr(marker))) << when;
            }
        }
    };

    // Delivered and published.
    auto& receiver = PlaceReceiver();
    {
        bridge_test::HubSpy<prankcall::ZelvoSdkCallbackMessage> account(*hub);
        Send("OnLoginInComplete", login);
        Send("OnGetUserInfo", userInfo);
        Send("OnGetUserInfoFailed", failure);
        // A direct call next to the message path, which is why the login text is expected a second
        // time at the end of the list.
        receiver.OnLoginInComplete(login);

        std::vector<std::string> contents;
        for (const auto& message : account.received) {
            contents.push_back(message.Content);
        }
        EXPECT_THAT(contents, ElementsAre(login, userInfo, failure, login));
    }
    // The length is what the log may show in place of the data.
    EXPECT_TRUE(host::Log::Contains("[ZelvoSdk] OnLoginComplete length: " + std::to_string(login.size())));
    EXPECT_TRUE(host::Log::Contains("[ZelvoSdk] GetUserInfo length: " + std::to_string(userInfo.size())));
    EXPECT_TRUE(host::Log::Contains("[ZelvoSdk] OnGetUserInfoFailed length: " + std::to_string(failure.size())));
    expectNoMarker("published");

    // A subscriber that fails: the hub logs its error.
    {
        // The exception text holds no marker, so a marker in the hub's error line could come only
        // from the message being published.
        auto failing = hub->Subscribe<prankcall::ZelvoSdkCallbackMessage>(
            [](const prankcall::ZelvoSdkCallbackMessage&) { throw std::runtime_error("subscriber failed"); });
        Send("OnLoginInComplete", login);
        Send("OnGetUserInfo", userInfo);
        Send("OnGetUserInfoFailed", failure);
    }
    expectNoMarker("subscriber failed");

    // No hub registered: each callback ends in an error the host logs.
    prankcall::ServiceLocator::Instance().Clear();
    // Counted first because the failing subscriber has already caused errors. The three sends must
    // then add one each.
    const std::size_t errorsBefore = host::Log::Count(host::LogLevel::Error);
    Send("OnLoginInComplete", login);
    Send("OnGetUserInfo", userInfo);
    Send("OnGetUserInfoFailed", failure);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), errorsBefore + 3);
    expectNoMarker("no hub");
}

TEST_F(ZelvoSdkHelperTest, WithoutARegisteredHubACallbackFailsAfterItsLogLine)
{
    auto& receiver = PlaceReceiver();
    prankcall::ServiceLocator::Instance().Clear();

    // Called directly, since an exception raised during message delivery would end up in the
    // host's log instead of reaching the test. The log line is written before the hub is looked
    // up, so it is there in spite of the throw.
    EXPECT_THROW(receiver.OnShowInterAds("9999"), std::invalid_argument);
    EXPECT_TRUE(host::Log::Contains("[ZelvoSdk] OnShowInterAds  code: 9999"));
}

TEST_F(ZelvoSdkHelperTest, DeepLinksThatArriveLaterAreRecordedAndHandedToTheOwnBridge)
{
    auto& receiver = PlaceReceiver();
    // Drops what the set-up logged, so the list below holds just the line of the new link.
    host::Log::Clear();

    host::Application::ActivateDeepLink("app://open/referral/AB12");

    EXPECT_EQ(receiver.deeplinkURL, "app://open/referral/AB12");
    EXPECT_THAT(bridge_test::LogTexts(), ElementsAre("url: app://open/referral/AB12"));
    EXPECT_THAT(bridge_test::TraceTexts("bridge"), ElementsAre("DeepLinkHandle(app://open/referral/AB12)"));
}

TEST_F(ZelvoSdkHelperTest, AColdStartFromADeepLinkHandlesTheLinkWhileComingAlive)
{
    // Must come before PlaceReceiver, because the receiver reads the start link while coming
    // alive.
    host::Application::SetAbsoluteURL("app://open/settings");

    auto& receiver = PlaceReceiver();

    EXPECT_EQ(receiver.deeplinkURL, "app://open/settings");
    EXPECT_THAT(
        bridge_test::LogTexts(), ElementsAre("Application Cold start from deeplink", "url: app://open/settings"));
}

TEST_F(ZelvoSdkHelperTest, ADuplicateReceiverGoesAtTheEndOfTheFrameAndHandlesNoLaterLinks)
{
    auto& kept = PlaceReceiver();
    auto& copy = host::GameObject::Create("SecondScene").AddComponent<ZelvoSdkHelper>();
    // The duplicate is destroyed by the coming step, which leaves the reference copy dangling.
    // This handle can still be asked whether the object lives.
    host::Ref<ZelvoSdkHelper> copyRef(copy);

    EXPECT_FALSE(copy.IsKeptInstance());
    EXPECT_EQ(copy.GetGameObject().Name(), "ZelvoSdkHelper") << "its own set-up still ran";
    Engine::Step();
    ASSERT_FALSE(copyRef.IsAlive());

    host::Log::Clear();
    host::Application::ActivateDeepLink("app://open/x");

    // Exactly one line: a duplicate that still listened for links would log the same link a second
    // time.
    EXPECT_THAT(bridge_test::LogTexts(), ElementsAre("url: app://open/x"));
    EXPECT_EQ(kept.deeplinkURL, "app://open/x");
}

#ifdef PRANKCALL_ANDROID_BRIDGE
TEST_F(ZelvoSdkHelperTest, OnAHostWithoutTheNativeClassTheReceiverStillTakesCallbacks)
{
    // Without a factory the receiver builds its default bridge, which cannot bind its class on
    // this host.
    ZelvoSdkHelper::SetBridgeFactory(nullptr);
    bridge_test::HubSpy<prankcall::InterAdsCallback> inter(*hub);

    auto& receiver = PlaceReceiver();

    // The failure costs the receiver its bridge, not its name, so messages still find it and the
    // code 7 is published below.
    EXPECT_EQ(receiver.NativeBridge(), nullptr);
    EXPECT_EQ(receiver.GetGameObject().Name(), "ZelvoSdkHelper");
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 1U) << "binding the class fails in the set-up";
    Send("OnShowInterAds", "7");
    ASSERT_EQ(inter.received.size(), 1U);
    EXPECT_EQ(inter.received[0].code, 7);
}
#else
TEST_F(ZelvoSdkHelperTest, WithoutJniTheDefaultBridgeIsTheEditorStub)
{
    ZelvoSdkHelper::SetBridgeFactory(nullptr);
    bridge_test::HubSpy<prankcall::InterAdsCallback> inter(*hub);

    auto& receiver = PlaceReceiver();

    // The default bridge comes wrapped in a tracing one, so the editor stub has to be looked for
    // through Inner.
    const auto* traced = dynamic_cast<prankcall::TracingBridge*>(receiver.NativeBridge());
    ASSERT_NE(traced, nullptr);
    EXPECT_NE(dynamic_cast<prankcall::EditorBridge*>(&traced->Inner()), nullptr);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0U);
    Send("OnShowInterAds", "7");
    ASSERT_EQ(inter.received.size(), 1U);
    EXPECT_EQ(inter.received[0].code, 7);
}
#endif

} // namespace
