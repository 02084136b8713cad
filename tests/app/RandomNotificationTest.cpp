/*
 * Boots the app's services over a recording bridge and checks the random chat and call popup from
 * request to hide. Tests set remote values on the shared bridge state, call Boot, ask the registry
 * for a popup, and let the engine run frames until it is visible, hiding or gone. Results are then
 * read from the popup's controller, the trace, the log, broker spies and the bridge's recorded
 * calls. Time is the engine's own, so waits of many seconds are stepped through as frames. A test
 * that launches more than once must end the process, make a new bridge state and set its values
 * before it boots again.
 */
#include "tests/app/AppTestSupport.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/engine/Trace.h"
#include "host/media/SoundManager.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "src/core/CustomRandom.h"
#include "src/core/GameSingleton.h"
#include "src/core/IRandomService.h"
#include "src/core/ServiceLocator.h"
#include "src/data/GunDataController.h"
#include "src/screens/random_popup/HiddenPopupNotification.h"
#include "src/screens/random_popup/MessageNotificationView.h"
#include "src/screens/random_popup/RandomCallAndMessagePopup.h"
#include "src/screens/random_popup/ShowPopupNotification.h"
#include "src/screens/random_popup/VideoCallNotificationView.h"
#include "src/screens/shared/ClickToSoundItemEvent.h"
#include "src/ui/SimpleViewController.h"
#include "tests/support/BrokerSpy.h"
#include "tests/support/bridge/RecordingBridge.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <optional>
#include <set>

namespace {

using host::Engine;
using host::GameObject;
using host::UIPopup;
using prankcall::GameSingleton;
using prankcall::MessageNotificationView;
using prankcall::RandomCallAndMessagePopup;
using prankcall::ServiceLocator;
using prankcall::SoundConfig;
using prankcall::SoundType;
using prankcall::VideoCallNotificationView;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_support::BrokerSpy;
using testing_support::RecordingBridge;

// These numbers are the kind passed to ShowRandomMessagePopup. kCall is also the key of the
// video-call list in GetSoundByType and the value IndexOfActiveView gives for a call, so changing
// either constant breaks more than the request.
constexpr int kChat = 0;
constexpr int kCall = 1;

// The root object with its services and the app's templates, without the
// first scene: no screen is up, so only the random popup acts. Remote
// values are the desktop stub's unless a test sets them.
class RandomNotificationTest : public app_test::DataFolderTest {
protected:
    // Only the bridge state is made here. The launch is left to Boot, so that a test can first set
    // remote values or edit the catalogue.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        bridge = std::make_shared<RecordingBridge::State>(RecordingBridge::Defaults::DesktopStub);
    }

    // `catalogue` edits the shipped character catalogue before the launch.
    void Boot(const std::function<void(nlohmann::json&)>& catalogue = {})
    {
        host::SaveFile::SetDataFolder(dataDir);
        std::filesystem::path assets = prankcall::DefaultAssetsDir();
        if (catalogue) {
            // The edit is made on a copy inside the test's data folder, so the shipped catalogue
            // stays as it is for other tests. An earlier copy is removed first, which keeps one
            // launch's edit out of the next.
            assets = dataDir / "assets";
            std::filesystem::remove_all(assets);
            std::filesystem::copy(prankcall::DefaultAssetsDir(), assets, std::filesystem::copy_options::recursive);
            const auto file = assets / "Database" / "SoundDatabase.json";
            // The temporary input stream is closed at the end of this statement, before the same
            // file is opened for writing and truncated below.
            nlohmann::json json = nlohmann::json::parse(std::ifstream(file));
            catalogue(json);
            std::ofstream(file) << json.dump(2);
        }
        // The factory holds its own pointer to the state that `bridge` names at this moment.
        // Values a test sets on that state after Boot still reach the app, but pointing `bridge`
        // at a new state affects only the next Boot.
        prankcall::InstallApp(
            prankcall::AppSetup { assets, [state = bridge] { return std::make_unique<RecordingBridge>(state); } });
        GameSingleton::Instance();
        // Each Boot registers a new instance built with the same argument, so nothing this service
        // drew in one launch carries over to the next.
        ServiceLocator::Instance().Register<prankcall::IRandomService>(std::make_shared<prankcall::CustomRandom>(7));
        auto characters = ServiceLocator::Instance().Resolve<prankcall::GunDataController>();
        characters->Start();
        // The characters arrive some frames after Start, so the wait ends when the call list
        // exists, or fails after 10 frames and prints the logged errors. A failed ASSERT leaves
        // Boot only; the calling test goes on.
        ASSERT_TRUE(Engine::RunUntil([&] { return characters->GetSoundByType(kCall) != nullptr; }, 10))
            << testing::PrintToString(LogTexts(host::LogLevel::Error));
        // Trace entries and bridge calls made by the launch are dropped here, so the counts in the
        // tests start from zero after Boot.
        host::Trace::Clear();
        bridge->calls.clear();
    }

    static prankcall::SimpleViewController& Registry()
    {
        // Resolved anew at each call, because tests that loop over cases end the process and
        // launch again; a kept reference would belong to the previous launch.
        return *ServiceLocator::Instance().Resolve<prankcall::SimpleViewController>();
    }

    // Null while no popup is up, which is what RunUntilGone and the "no new wait" checks look for.
    static UIPopup* Popup() { return Registry().RandomMessagePopup().Get(); }

    static RandomCallAndMessagePopup& Controller()
    {
        UIPopup* popup = Popup();
        // Throwing lets the test framework report a failed test with this text, where using a null
        // popup would bring down the whole run.
        if (popup == nullptr) {
            throw std::logic_error("no random popup is up");
        }
        return *popup->GetGameObject().GetComponent<RandomCallAndMessagePopup>();
    }

    // Asks the registry for the popup, as the timer does, and runs until it
    // has finished showing; the app time then.
    static double ShowFully(int kind)
    {
        // The limit is 120 frames, 2 s at 60 frames a second. EXPECT is used because an ASSERT
        // cannot return from a function with a result; if the popup never shows, the test
        // continues and the next Controller() throws.
        Registry().ShowRandomMessagePopup(kind);
        EXPECT_TRUE(Engine::RunUntil([] { return Popup() != nullptr && Popup()->IsVisible(); }, 120));
        return Engine::Time();
    }

    // An index the popup has no layout for throws from at() instead of reading past the end.
    static VideoCallNotificationView& Layout(int index)
    {
        return *Controller().videoCallNotificationView.at(static_cast<std::size_t>(index)).Get();
    }

    // Taps a control of the view that is shown, inside a frame as a user does.
    static void Tap(host::Button* button)
    {
        ASSERT_NE(button, nullptr);
        // The tap runs in the next frame, by which time the button may have been destroyed. The
        // Ref then gives null and the tap is skipped without a failure, so callers need to check
        // an effect of the tap as well. Step runs that frame, so the tap is over when this
        // returns.
        const host::Ref<host::Button> target(button);
        Engine::PostToNextFrame([target] {
            if (host::Button* live = target.Get()) {
                EXPECT_TRUE(live->Tap());
            }
        });
        Engine::Step();
    }

    static void RunUntilGone()
    {
        ASSERT_TRUE(Engine::RunUntil([] { return Popup() == nullptr; }, 120));
    }

    // Counts entries since Boot cleared the trace. An empty text is found in any string, so
    // CountTrace("haptic", "") counts all haptic entries.
    static int CountTrace(std::string_view kind, std::string_view text)
    {
        int count = 0;
        for (const auto& entry : host::Trace::Entries()) {
            if (entry.kind == kind && entry.text.find(text) != std::string::npos) {
                ++count;
            }
        }
        return count;
    }

    // Counts the eligibility event rather than ShowInterAds, because a request made while no
    // interstitial is ready resets the reject count without adding a ShowInterAds call.
    int InterRequests() const { return static_cast<int>(bridge->Count("LogEvent(af_inters_ad_eligible, {})")); }

    std::shared_ptr<RecordingBridge::State> bridge;
};

TEST_F(RandomNotificationTest, EveryViewIsInactiveInTheTemplateAndTheCallShowsTheRemoteLayout)
{
    Boot();
    // The popup must exist as soon as this call returns: the views are examined before a single
    // frame runs, while they still have the template's state.
    Registry().ShowRandomMessagePopup(kCall);
    UIPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    GameObject& root = popup->GetGameObject();
    for (const char* name : { "messageNotificationView", "videoCallNotificationView0", "videoCallNotificationView1" }) {
        ASSERT_NE(root.Find(name), nullptr) << name;
        EXPECT_FALSE(root.Find(name)->ActiveSelf()) << name;
    }
    // This asks a second time while the first popup is still up. `root` is used again below, so
    // the test relies on the repeated request keeping the same popup object.
    ShowFully(kCall);
    EXPECT_EQ(Controller().CallerNotificationType(), 1) << "the desktop's layout";
    EXPECT_FALSE(root.Find("messageNotificationView")->ActiveSelf());
    EXPECT_FALSE(root.Find("videoCallNotificationView0")->ActiveSelf());
    EXPECT_TRUE(root.Find("videoCallNotificationView1")->ActiveSelf());
    EXPECT_TRUE(Layout(1).isFullScreen);
    EXPECT_EQ(Controller().ShownView(), &Layout(1));
    EXPECT_EQ(host::Application::TargetFrameRate(), 60);
    EXPECT_EQ(Controller().LifeTime(), 3.0F);
    EXPECT_TRUE(host::Log::Contains("List:: 1,3,4,9,15,19,23"));
}

// "caller_notification_type" picks the layout; one the popup does not have
// falls back to the first.
TEST_F(RandomNotificationTest, TheLayoutFollowsCallerNotificationType)
{
    struct Case {
        int remote;
        int shown;
        bool fullScreen;
    };
    for (const Case c : { Case { 0, 0, false }, Case { 1, 1, true }, Case { 2, 0, false }, Case { -1, 0, false } }) {
        SCOPED_TRACE(c.remote);
        // The order matters on each pass: end the old launch, make a new state, set the remote
        // value, then boot, since Boot hands the app whichever state `bridge` points to.
        EndProcess();
        bridge = std::make_shared<RecordingBridge::State>(RecordingBridge::Defaults::DesktopStub);
        bridge->remoteInts["caller_notification_type"] = c.remote;
        Boot();
        ShowFully(kCall);
        GameObject& root = Popup()->GetGameObject();
        EXPECT_EQ(Controller().ShownView(), &Layout(c.shown));
        EXPECT_TRUE(Layout(c.shown).GetGameObject().ActiveSelf());
        // 1 - shown names the other layout, 1 for 0 and 0 for 1. This works only while the popup
        // has exactly two.
        EXPECT_FALSE(Layout(1 - c.shown).GetGameObject().ActiveSelf());
        EXPECT_FALSE(root.Find("messageNotificationView")->ActiveSelf());
        EXPECT_EQ(Layout(c.shown).isFullScreen, c.fullScreen);
        EXPECT_TRUE(Layout(c.shown).IsRinging());
    }
}

TEST_F(RandomNotificationTest, TheDesktopCallersAreTheSevenPositionsWithEvenChance)
{
    Boot();
    const auto list = ServiceLocator::Instance().Resolve<prankcall::GunDataController>()->GetSoundByType(kCall);
    std::map<int, int> byId;
    // The remote list holds positions in the catalogue, while a shown caller is known by its id,
    // so positions are turned into ids first. Entering each id with 0 means that one never drawn
    // still fails the lower bound below.
    for (const int position : { 1, 3, 4, 9, 15, 19, 23 }) {
        byId[(*list)[static_cast<std::size_t>(position)].id] = 0;
    }
    // 700 shows over 7 callers give 100 each, with a standard deviation of about 9.3 (the root of
    // 700 * 1/7 * 6/7). The accepted counts, 66 to 134, therefore reach almost four deviations to
    // either side.
    constexpr int shows = 700;
    for (int i = 0; i < shows; ++i) {
        ShowFully(kCall);
        const SoundConfig caller = Layout(1).ShownConfig();
        ASSERT_TRUE(byId.contains(caller.id)) << "caller id " << caller.id;
        EXPECT_EQ(caller.type, SoundType::FAKECALLVIDEO);
        ++byId[caller.id];
        // Hiding at once avoids waiting out the 3 s life of each of the 700 popups.
        Popup()->HideInstant();
        RunUntilGone();
    }
    for (const auto& [id, count] : byId) {
        // 100 expected each; far outside this band the draw is not even.
        EXPECT_GT(count, 65) << "caller id " << id;
        EXPECT_LT(count, 135) << "caller id " << id;
    }
}

// Pieces that are not numbers, empty pieces, positions outside the list and
// positions of an ad tile are skipped; the caller is drawn among the rest.
TEST_F(RandomNotificationTest, OnlyValidCallerPositionsAreDrawn)
{
    Boot();
    const auto list = ServiceLocator::Instance().Resolve<prankcall::GunDataController>()->GetSoundByType(kCall);
    // Guards the data the next checks rest on: if position 5 stopped being an ad tile, the 5 in
    // the list would be a valid caller.
    ASSERT_EQ((*list)[5].type, SoundType::ADS);
    // Traced piece by piece: " 1" and "3 " count despite their blanks, "x" and the empty pieces
    // are no numbers, 99 and -2 lie outside the list, 5 is the ad tile, and 4 is kept. The order
    // of the text is preserved.
    EXPECT_THAT(RandomCallAndMessagePopup::CallerPositions(" 1, x,,3 ,99,-2,5,4,", *list), ElementsAre(1, 3, 4));
    EXPECT_THAT(RandomCallAndMessagePopup::CallerPositions("", *list), ElementsAre());
    // 2147483648 is one more than a 32-bit int can hold and must be skipped, not wrapped into some
    // other position. A leading plus sign is accepted, so "+0" gives position 0.
    EXPECT_THAT(RandomCallAndMessagePopup::CallerPositions("2147483648,+0", *list), ElementsAre(0));

    // Only " 3" survives of this list, so ten shows must give a set with the single id found at
    // position 3.
    bridge->remoteStrings["list_caller_id_notification"] = "x,,99,5, 3";
    std::set<int> shown;
    for (int i = 0; i < 10; ++i) {
        ShowFully(kCall);
        shown.insert(Layout(1).ShownConfig().id);
        Popup()->HideInstant();
        RunUntilGone();
    }
    EXPECT_THAT(shown, ElementsAre((*list)[3].id));
}

TEST_F(RandomNotificationTest, WithNoValidCallerThePopupShowsNoCall)
{
    Boot();
    BrokerSpy<prankcall::HiddenPopupNotification> hidden;
    for (const char* text : { "", "x", "99,5", "," }) {
        SCOPED_TRACE(text);
        bridge->remoteStrings["list_caller_id_notification"] = text;
        Registry().ShowRandomMessagePopup(kCall);
        // This would also succeed if no popup had ever come up. The count of four hidden notices
        // after the loop, one for each text, shows that the popup did open and close each time.
        RunUntilGone();
        EXPECT_EQ(CountTrace("sound", "Sounds/RingtoneNotification"), 0);
        EXPECT_EQ(CountTrace("haptic", ""), 0);
    }
    EXPECT_EQ(hidden.received.size(), 4U);
    EXPECT_TRUE(host::Log::Contains("No caller to show"));
}

TEST_F(RandomNotificationTest, TheChatShowsAChatCharacterWithItsTermAndSound)
{
    Boot();
    BrokerSpy<prankcall::ShowPopupNotification> shows;
    ShowFully(kChat);
    auto& view = *Controller().messageNotificationView.Get();
    EXPECT_EQ(Controller().ShownView(), &view);
    EXPECT_TRUE(view.GetGameObject().ActiveSelf());
    EXPECT_FALSE(Layout(0).GetGameObject().ActiveSelf());
    EXPECT_FALSE(Layout(1).GetGameObject().ActiveSelf());
    // A reference into the live view, valid only as long as the popup. No frame runs after
    // ShowFully here, so the 5 s close time cannot end it during the checks.
    const SoundConfig& pick = view.ShownConfig();
    EXPECT_EQ(pick.type, SoundType::FAKEMESSAGE);
    EXPECT_EQ(view.contentText->Term(), "key_FAKEMESSAGE_" + std::to_string(pick.id));
    ASSERT_TRUE(view.iconImage->GetSprite().has_value());
    EXPECT_EQ(view.iconImage->GetSprite()->key, pick.iconBtn);
    EXPECT_EQ(CountTrace("haptic", "preset MediumImpact"), 1);
    EXPECT_EQ(CountTrace("sound", "play Sounds/MessageTink"), 1);
    EXPECT_EQ(CountTrace("sound", "loop"), 0);
    EXPECT_EQ(Controller().LifeTime(), 5.0F);
    EXPECT_EQ(shows.received.size(), 1U);
}

// An ad tile is never offered as the sender; a list without a chat
// character, or an empty one, shows no chat popup.
TEST_F(RandomNotificationTest, TheChatNeverOffersAnAdTile)
{
    Boot([](nlohmann::json& json) {
        auto& chats = json["fakeMessageData"];
        nlohmann::json ad = chats[0];
        // The list becomes ad, chat, ad, with the one chat character in the middle, so a draw that
        // took the first or the last entry would be caught. The json array holds copies, which is
        // why changing the id of the third entry leaves the first at 21.
        ad["type"] = "ADS";
        ad["id"] = 21;
        nlohmann::json kept = nlohmann::json::array({ ad, chats[1], ad });
        kept[2]["id"] = 22;
        chats = kept;
    });
    // If ad tiles were not filtered out, a draw among three entries would pick the one chat 20
    // times in a row with a chance of only (1/3)^20.
    for (int i = 0; i < 20; ++i) {
        ShowFully(kChat);
        EXPECT_EQ(Controller().messageNotificationView->ShownConfig().type, SoundType::FAKEMESSAGE);
        Popup()->HideInstant();
        RunUntilGone();
    }
}

TEST_F(RandomNotificationTest, AChatListWithoutAChatCharacterShowsNoChat)
{
    // Both ways to have no sender are covered: a list with no entries, and one with entries that
    // are all ad tiles.
    for (const bool empty : { true, false }) {
        SCOPED_TRACE(empty);
        EndProcess();
        bridge = std::make_shared<RecordingBridge::State>(RecordingBridge::Defaults::DesktopStub);
        Boot([empty](nlohmann::json& json) {
            auto& chats = json["fakeMessageData"];
            if (empty) {
                chats = nlohmann::json::array();
            } else {
                // Ad tiles of ids no other ad tile has.
                int id = 25;
                for (auto& entry : chats) {
                    entry["type"] = "ADS";
                    entry["id"] = id++;
                }
            }
        });
        Registry().ShowRandomMessagePopup(kChat);
        RunUntilGone();
        EXPECT_TRUE(host::Log::Contains("No message to show"));
        EXPECT_EQ(CountTrace("sound", "Sounds/MessageTink"), 0);
    }
}

// Left alone, the chat hides 5 s after it has finished showing, and that
// hide starts the next wait of the timer.
TEST_F(RandomNotificationTest, AChatLeftAloneHidesAfterItsCloseTimeAndTheNextWaitStartsThen)
{
    Boot();
    BrokerSpy<prankcall::HiddenPopupNotification> hidden;
    // The timer is enabled before the popup shows, because it is this popup's hide that has to
    // start the next wait.
    GameSingleton::Instance().EnableShowRandomMessage(true);
    const double visible = ShowFully(kChat);
    ASSERT_TRUE(Engine::RunUntil([] { return Popup()->IsHiding(); }, 600));
    const double hideStart = Engine::Time();
    // The tolerance is one and a half frames, 25 ms, because the hide can only begin on a frame.
    EXPECT_NEAR(hideStart - visible, 5.0, 1.5 / 60);
    EXPECT_EQ(hidden.received.size(), 1U);
    RunUntilGone();
    ASSERT_TRUE(Engine::RunUntil([] { return Popup() != nullptr && Popup()->IsVisible(); }, 1200));
    EXPECT_EQ(Controller().IndexOfActiveView(), kCall) << "the desktop's timer offers calls only";
    // The 5 s wait counts from the start of the hide, so the hide animation adds nothing. The
    // further 0.3 s is the new popup's show animation, since the loop above waits for IsVisible.
    EXPECT_NEAR(Engine::Time() - hideStart, 5.0 + 0.3, 2.5 / 60);
}

TEST_F(RandomNotificationTest, RejectingAChatHidesItAndRearmsTheTimer)
{
    Boot();
    GameSingleton::Instance().EnableShowRandomMessage(true);
    ShowFully(kChat);
    Tap(Controller().messageNotificationView->rejectButton.Get());
    EXPECT_TRUE(host::Log::Contains("Reject Message"));
    EXPECT_TRUE(Popup()->IsHiding());
    const double rejected = Engine::Time();
    RunUntilGone();
    // Waiting for IsShowing catches the popup as its show begins, so the expected time is the
    // plain 5 s without the 0.3 s of the animation.
    ASSERT_TRUE(Engine::RunUntil([] { return Popup() != nullptr && Popup()->IsShowing(); }, 1200));
    EXPECT_NEAR(Engine::Time() - rejected, 5.0, 2.5 / 60);
    EXPECT_FALSE(GameSingleton::Instance().IsOpenFromNotification);
}

// Accepting publishes the pick for the screen that is up, marks it as coming
// from the popup and disarms the timer: its hide starts no new wait.
TEST_F(RandomNotificationTest, AcceptingPublishesThePickAndDisarmsTheTimer)
{
    for (const int kind : { kChat, kCall }) {
        SCOPED_TRACE(kind);
        EndProcess();
        bridge = std::make_shared<RecordingBridge::State>(RecordingBridge::Defaults::DesktopStub);
        Boot();
        BrokerSpy<prankcall::ClickToSoundItemEvent> picks;
        GameSingleton::Instance().EnableShowRandomMessage(true);
        ShowFully(kind);
        // Copied before the tap, because the tap starts the hide and the view that holds the
        // character goes away with the popup.
        SoundConfig shown;
        if (kind == kChat) {
            shown = Controller().messageNotificationView->ShownConfig();
            Tap(Controller().messageNotificationView->acceptButton.Get());
            EXPECT_TRUE(host::Log::Contains("Show Message"));
        } else {
            shown = Layout(1).ShownConfig();
            Tap(Layout(1).acceptButton.Get());
            EXPECT_TRUE(host::Log::Contains("Accept Call"));
        }
        ASSERT_EQ(picks.received.size(), 1U);
        EXPECT_EQ(picks.received[0].Config, shown);
        EXPECT_TRUE(GameSingleton::Instance().IsOpenFromNotification);
        EXPECT_TRUE(Popup()->IsHiding());
        RunUntilGone();
        // 12 s is more than twice the desktop's 5 s wait, so a wait wrongly started by the hide
        // would have brought a popup by now.
        Engine::RunFor(12);
        EXPECT_EQ(Popup(), nullptr) << "no new wait after an accept";

        // The home screen or the list arms it again when it shows.
        GameSingleton::Instance().EnableShowRandomMessage(true);
        // No popup is up whose hide could start a wait, so after enabling the timer the test has
        // to start one itself.
        GameSingleton::Instance().ShowRandomMessage().Forget();
        EXPECT_TRUE(Engine::RunUntil([] { return Popup() != nullptr; }, 600));
    }
}

// The ringing call pulses once a second from the end of its show, at most
// twenty times, and the ringtone loops until the popup starts hiding.
TEST_F(RandomNotificationTest, ACallNobodyAnswersPulsesAtMostTwentyTimes)
{
    bridge->remoteInts["timer_close_caller_notification"] = 0;
    Boot();
    std::vector<double> pulses;
    // Added before the popup shows, since the first pulse comes on the very frame the show ends.
    // The callback writes to the local `pulses`, so it has to be removed before that vector goes
    // out of scope.
    const int listener = host::Trace::AddListener([&](const host::TraceEntry& entry) {
        if (entry.kind == "haptic") {
            pulses.push_back(Engine::Time());
        }
    });
    const double visible = ShowFully(kCall);
    // Twenty pulses one second apart end 19 s after the show, so 30 s leaves about ten seconds in
    // which a 21st would be noticed.
    Engine::RunFor(30);
    host::Trace::RemoveListener(listener);
    ASSERT_EQ(pulses.size(), 20U);
    EXPECT_DOUBLE_EQ(pulses[0], visible);
    for (std::size_t i = 1; i < pulses.size(); ++i) {
        EXPECT_NEAR(pulses[i] - pulses[i - 1], 1.0, 1.5 / 60) << i;
    }
    EXPECT_EQ(CountTrace("haptic", "constant amplitude 0.80 frequency 1.00 duration 0.50"), 20);
    EXPECT_EQ(CountTrace("sound", "play Sounds/RingtoneNotification loop"), 1);
    EXPECT_EQ(host::SoundManager::PlayingCount(), 1) << "still ringing after 30 s";
    EXPECT_TRUE(Popup()->IsVisible()) << "a close time of 0 leaves the template's own setting: no auto-hide";

    Popup()->Hide();
    // No frame runs between Hide and this check: the ringtone must stop when the hide starts, not
    // when the popup is gone.
    EXPECT_EQ(host::SoundManager::PlayingCount(), 0);
    EXPECT_EQ(CountTrace("sound", "stop Sounds/RingtoneNotification"), 1);
}

TEST_F(RandomNotificationTest, ACallThatHidesThreeSecondsAfterShowingPulsesThreeOrFourTimes)
{
    Boot();
    const double visible = ShowFully(kCall);
    ASSERT_TRUE(Engine::RunUntil([] { return Popup()->IsHiding(); }, 600));
    EXPECT_NEAR(Engine::Time() - visible, 3.0, 1.5 / 60);
    RunUntilGone();
    // The popup is gone already; these 5 s would reveal pulses that go on without it.
    Engine::RunFor(5);
    const int pulses = CountTrace("haptic", "constant");
    // Pulses fall at about 0, 1, 2 and 3 s and the hide also comes at 3 s. Whether the fourth gets
    // in depends on which comes first on that frame, so both counts are accepted.
    EXPECT_GE(pulses, 3);
    EXPECT_LE(pulses, 4);
    EXPECT_EQ(host::SoundManager::PlayingCount(), 0);
}

// The flows of a layout outlive its popup without touching it: the
// background load and the pulse wait end after the popup is destroyed.
TEST_F(RandomNotificationTest, FlowsEndQuietlyOnceThePopupIsGone)
{
    Boot();
    Registry().ShowRandomMessagePopup(kCall);
    // The popup has to be caught while still showing, so that the hide below comes before its
    // background has loaded.
    ASSERT_TRUE(Engine::RunUntil([] { return Popup() != nullptr && Popup()->IsShowing(); }, 10));
    ASSERT_TRUE(Layout(1).bgImage.Get() != nullptr);
    Popup()->HideInstant(); // the background load is still on its way
    RunUntilGone();
    Engine::RunFor(2);

    const double visible = ShowFully(kCall);
    static_cast<void>(visible);
    // Destroying the object skips the hide altogether, unlike the first half of the test. The
    // pulse wait lasts a second, so running 3 s lets it end with its popup gone.
    host::Engine::Destroy(Popup()->GetGameObject()); // a pulse wait is pending
    Engine::RunFor(3);
    EXPECT_EQ(Popup(), nullptr);
}

// The full-screen layout hides the rectangle ad while it rings and brings the
// last ad back when it hides; the banner layout leaves the ads alone.
TEST_F(RandomNotificationTest, OnlyTheFullScreenLayoutTakesTheRectangleAdAway)
{
    for (const int layout : { 0, 1 }) {
        SCOPED_TRACE(layout);
        EndProcess();
        bridge = std::make_shared<RecordingBridge::State>(RecordingBridge::Defaults::DesktopStub);
        bridge->remoteInts["caller_notification_type"] = layout;
        Boot();
        ShowFully(kCall);
        // "mrec_type" 2 on the desktop: the rectangle ad is a standard banner.
        const std::size_t hides = bridge->Count("HideBanner()");
        // The HideBanner count is taken before this and the ShowBanner count right after it, with
        // no frame between, so the ad has to come back within the Hide call itself.
        Popup()->Hide();
        const std::size_t shows = bridge->Count("ShowBanner()");
        EXPECT_EQ(hides, layout == 1 ? 1U : 0U);
        EXPECT_EQ(shows, layout == 1 ? 1U : 0U);
    }
}

// Rejects of the full-screen call count on the root object; every n-th asks
// for an interstitial and starts the count again.
TEST_F(RandomNotificationTest, FullScreenRejectsRequestAnInterstitialEveryNth)
{
    struct Case {
        int n;
        std::vector<bool> inter; // per reject, 1st to 6th
    };
    const std::vector<Case> cases {
        { 1, { true, true, true, true, true, true } },
        { 3, { false, false, true, false, false, true } },
        { 0, { false, false, false, false, false, false } },
        { -1, { true, true, true, true, true, true } },
        { -3, { false, false, true, false, false, true } },
    };
    // The cases show that the sign of n has no effect: -1 acts like 1 and -3 like 3, while 0 turns
    // the request off. With n = 3, the third reject asks and starts the count again, so the next
    // request comes on the sixth.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EndProcess();
        bridge = std::make_shared<RecordingBridge::State>(RecordingBridge::Defaults::DesktopStub);
        bridge->remoteInts["show_inter_after_reject_call_notification"] = c.n;
        Boot();
        std::vector<bool> inter;
        for (std::size_t i = 0; i < c.inter.size(); ++i) {
            ShowFully(kCall);
            // Read once the popup is fully shown, so that only what the reject itself adds is
            // counted.
            const int before = InterRequests();
            Tap(Layout(1).rejectButton.Get());
            inter.push_back(InterRequests() > before);
            RunUntilGone();
        }
        EXPECT_THAT(inter, ElementsAreArray(c.inter));
        EXPECT_EQ(bridge->Count("ShowInterAds(9999)"), static_cast<std::size_t>(InterRequests()));
    }
}

// With the flag off the rejects still count; turned on later with n = 3 and
// the count at 4, the 5th reject shows nothing and the 6th an interstitial.
TEST_F(RandomNotificationTest, RejectsCountWhileTheInterstitialIsOff)
{
    bridge->remoteBools["show_inter_decline_fullscreen_incoming_call"] = false;
    bridge->remoteInts["show_inter_after_reject_call_notification"] = 3;
    Boot();
    auto reject = [&] {
        ShowFully(kCall);
        const int before = InterRequests();
        Tap(Layout(1).rejectButton.Get());
        RunUntilGone();
        return InterRequests() > before;
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(reject());
    }
    EXPECT_EQ(GameSingleton::Instance().countReject, 4);
    bridge->remoteBools["show_inter_decline_fullscreen_incoming_call"] = true;
    // The count goes from 4 to 5 here. 5 is past n = 3 but not a multiple of it, so nothing is
    // asked for; 6 is a multiple. A rule of "at least n" would already ask on this reject.
    EXPECT_FALSE(reject());
    EXPECT_EQ(GameSingleton::Instance().countReject, 5);
    EXPECT_TRUE(reject());
    EXPECT_EQ(GameSingleton::Instance().countReject, 0) << "reset by the request";

    // The count is reset also when no interstitial is ready.
    bridge->answers["IsInterAdsAvailable"] = false;
    for (int i = 0; i < 3; ++i) {
        reject();
    }
    EXPECT_EQ(GameSingleton::Instance().countReject, 0);
    // Still the one call from the sixth reject: the three rejects without a ready interstitial
    // brought the count to 3 and back to 0, but showed nothing.
    EXPECT_EQ(bridge->Count("ShowInterAds(9999)"), 1U);
}

TEST_F(RandomNotificationTest, RejectingTheBannerLayoutNeverCounts)
{
    bridge->remoteInts["caller_notification_type"] = 0;
    // With -1 the full-screen layout asks on each reject, so zero requests here can only come from
    // the banner layout leaving the counter alone.
    bridge->remoteInts["show_inter_after_reject_call_notification"] = -1;
    Boot();
    for (int i = 0; i < 3; ++i) {
        ShowFully(kCall);
        Tap(Layout(0).rejectButton.Get());
        EXPECT_TRUE(Popup()->IsHiding());
        RunUntilGone();
    }
    EXPECT_EQ(GameSingleton::Instance().countReject, 0);
    EXPECT_EQ(InterRequests(), 0);
}

// "avatar_type" chooses the cartoon picture and background of a character
// that has one; a character without keeps its own.
TEST_F(RandomNotificationTest, TheCartoonPictureAndBackgroundFollowAvatarType)
{
    struct Case {
        bool avatar;
        int position; // 0: no cartoon; 2: a cartoon
        bool cartoon;
    };
    for (const Case c : { Case { true, 2, true }, Case { false, 2, false }, Case { true, 0, false } }) {
        SCOPED_TRACE(testing::Message() << c.avatar << " " << c.position);
        EndProcess();
        bridge = std::make_shared<RecordingBridge::State>(RecordingBridge::Defaults::DesktopStub);
        bridge->remoteBools["avatar_type"] = c.avatar;
        // A list of one position leaves the draw no choice, so each case gets exactly the
        // character it needs.
        bridge->remoteStrings["list_caller_id_notification"] = std::to_string(c.position);
        Boot();
        ShowFully(kCall);
        const SoundConfig& caller = Layout(1).ShownConfig();
        // Confirms what the cases assume about the shipped catalogue: position 2 has a cartoon and
        // position 0 has none.
        ASSERT_EQ(caller.haveCartoon, c.position == 2);
        ASSERT_TRUE(Layout(1).icon->GetSprite().has_value());
        EXPECT_EQ(Layout(1).icon->GetSprite()->key, c.cartoon ? caller.iconCartoon : caller.iconBtn);
        const std::string background = "bgPath" + std::to_string(caller.id) + (c.cartoon ? "cartoon" : "");
        ASSERT_TRUE(Layout(1).bgImage->GetSprite().has_value());
        EXPECT_EQ(Layout(1).bgImage->GetSprite()->key, background);
        EXPECT_EQ(Layout(1).nameLocalize->Term(), "key_FAKECALLVIDEO_" + std::to_string(caller.id));
    }
}

TEST_F(RandomNotificationTest, ABackgroundThatCannotLoadLeavesTheImageEmpty)
{
    // The background's key is built from the character's id, so giving the first caller the id 34
    // makes the popup look for a picture that does not load.
    Boot([](nlohmann::json& json) { json["fakeVideoCallData"][0]["id"] = 34; });
    bridge->remoteStrings["list_caller_id_notification"] = "0";
    ShowFully(kCall);
    EXPECT_EQ(Layout(1).ShownConfig().id, 34);
    EXPECT_FALSE(Layout(1).bgImage->GetSprite().has_value());
    // A failed background load must not stop the call: the caller is shown and rings with an empty
    // image behind it.
    EXPECT_TRUE(Layout(1).IsRinging());
}

} // namespace
