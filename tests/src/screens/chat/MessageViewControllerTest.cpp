/*
 * Plays the chat screen as a user would: boot the app on a recording bridge, open a character's
 * chat, tap options, and read back what the screen, the sound and analytics traces and the ad
 * calls show. A tap moves an option out of the option list and into the conversation, and the
 * character's answer follows after a simulated delay, so tests have to run the engine forward
 * before they look for it. Hiding and reopening the chat, resetting it, changing the language and
 * restarting the app are then checked against that same conversation state.
 */
#include "tests/src/screens/ChatTestSupport.h"

#include "host/engine/ProcessState.h"
#include "host/messaging/IMessageHub.h"
#include "host/messaging/MessageBroker.h"
#include "host/ui/BackKey.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/UIPopup.h"
#include "src/core/GameSingleton.h"
#include "src/data/AnalyticDataController.h"
#include "src/data/ToggleEvents.h"
#include "src/screens/chat/MessageClickEvent.h"
#include "src/screens/chat/MessageUIView.h"
#include "src/ui/PopupStackRegistry.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace screens_test {

namespace {

using host::Engine;
using prankcall::MessageViewController;
using prankcall::Player;
using prankcall::SoundType;
using testing::ElementsAre;

// One step at 60 frames per second. The reply timing can only be as exact as this, because the
// engine advances in whole frames.
constexpr double kFrame = 1.0 / 60.0;

class MessageViewTest : public ChatTest { };

// The five cases run in one booted app, so a pass also proves that opening a chat replaces the
// options, title and conversation of the character before it.
TEST_F(MessageViewTest, EachCharacterKindOffersItsScriptInOrderMeasuredToItsText)
{
    struct Case {
        Player player;
        int options;
    };
    const std::vector<Case> cases {
        { Player::SantaClaus, 19 },
        { Player::Grinch, 10 },
        { Player::LittleMatchGirl, 7 },
        { Player::HalloweenPumpkin, 10 },
        { Player::ChristmasSnowman, 10 },
    };
    Boot();
    for (const Case& c : cases) {
        const auto config = Character(c.player);
        OpenChat(config);
        const std::string kind = prankcall::ToString(c.player);
        EXPECT_EQ(Chat().messageCount, c.options) << kind;
        std::vector<int> expectedIds;
        for (int id = 1; id <= c.options; ++id) {
            // Ids start at 1 because number 0 of a script is the character's greeting, checked
            // below as "_bot_0".
            expectedIds.push_back(id);
        }
        EXPECT_EQ(OptionIds(), expectedIds) << kind;
        EXPECT_EQ(OptionList().NumberOfCells(), c.options) << kind;
        auto items = OptionItems();
        // Stops the test here when no item was built, since front() on an empty vector is
        // undefined.
        ASSERT_FALSE(items.empty()) << kind;
        EXPECT_EQ(items.front()->TextInbox->Term(), "k_" + kind + "_player_1");
        // The cell's name carries the first and last data index of its row. "0 to 0" therefore
        // means one option per row.
        EXPECT_EQ(items.front()->GetGameObject().Parent()->Name(), "Cell 0 to 0");
        // Bounded by the items that exist, not by c.options, so a list that builds cells only for
        // its visible rows passes too.
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->TextInbox->Term(), "k_" + kind + "_player_" + std::to_string(i + 1));
            // A row is as tall as its text wants to be plus 20: a text of 40 gives a cell of 60.
            EXPECT_FLOAT_EQ(OptionList().CellSize(static_cast<int>(i)), items[i]->TextInbox->PreferredHeight() + 20)
                << kind << " option " << i + 1;
        }
        EXPECT_EQ(Chat().titleLocalize->Term(), "key_FAKEMESSAGE_" + std::to_string(config.id));
        ASSERT_TRUE(Chat().soundVisual->GetSprite());
        EXPECT_EQ(Chat().soundVisual->GetSprite()->key, config.iconBtn);
        // A fresh chat holds one entry, the greeting, before the user has said anything.
        ASSERT_EQ(Conversation().Entries().size(), 1U);
        EXPECT_EQ(ShownBubble(0).textBot->Term(), "k_" + kind + "_bot_0");
        // Hides the screen so that the next OpenChat is a new visit and not a call on a chat
        // already showing.
        View("MessageView").HideInstant();
    }
}

TEST_F(MessageViewTest, OpeningCountsTheChatReportsGunViewAndSwitchesTheRandomTimerOff)
{
    Boot();
    auto& root = prankcall::GameSingleton::Instance();
    // Set by hand so that finding it false later proves that opening the chat cleared it.
    root.IsOpenFromNotification = true;
    // Armed and waiting, as the home screen and the character list leave it.
    root.EnableShowRandomMessage(true);
    // Forget lets the timer run on without being awaited. The assertion after it makes sure a wait
    // really is in progress, or its absence later would prove nothing.
    root.ShowRandomMessage().Forget();
    ASSERT_TRUE(root.IsWaitingRandomMessage());
    const auto santa = Character(Player::SantaClaus);
    // Drops the calls made during start-up, so the counts below cover only what opening the chat
    // does.
    bridge->calls.clear();

    OpenChat(santa);

    EXPECT_FALSE(root.IsWaitingRandomMessage());
    EXPECT_FALSE(root._isShowRandomMessageActive);

    const auto analytics = TraceOf("analytics");
    // Opening is counted twice, once over all chats and once under the character's own id. Both
    // stand at 1 on a first opening.
    EXPECT_THAT(analytics, testing::Contains(R"(count_message {"count_message":"1"})"));
    EXPECT_THAT(
        analytics, testing::Contains("count_message_" + std::to_string(santa.id) + R"( {"count_message":"1"})"));
    // Checks the last analytics line, so the scene report has to come after both counters.
    EXPECT_EQ(analytics.back(), R"(open_scene {"name":"GunView"})");
    EXPECT_FALSE(root.IsOpenFromNotification);
    EXPECT_EQ(bridge->Count("EnableAdsInter()"), 1U) << "the first chat lets interstitials through";
    EXPECT_EQ(Views()->_lastViewToBackFromCall.Get(), &View("MessageView"));
    // The two codes are those InterAdsCode can give in these tests. Adding their counts lets one
    // check say that neither interstitial was shown.
    EXPECT_EQ(bridge->Count("ShowInterAds(1991)") + bridge->Count("ShowInterAds(9999)"), 0U);

    View("MessageView").HideInstant();
    OpenChat(santa);
    // The calls were not cleared since the first opening, so a total still at 1 means the second
    // opening added none.
    EXPECT_EQ(bridge->Count("EnableAdsInter()"), 1U) << "only the first time";
    EXPECT_THAT(TraceOf("analytics"), testing::Contains(R"(count_message {"count_message":"2"})"));
}

TEST_F(MessageViewTest, ATappedOptionBecomesTheUsersBubbleAndIsAnsweredTwoAndAHalfSecondsLater)
{
    Boot();
    OpenChat(Character(Player::Grinch));
    // The tap is handled in the next frame, so the wait is measured from one frame ahead of now.
    const double tapped = Engine::Time() + kFrame;
    ASSERT_TRUE(TapOption(3));

    // Only id 3 goes. The others keep their ids and order instead of being renumbered.
    EXPECT_EQ(OptionIds(), (std::vector<int> { 1, 2, 4, 5, 6, 7, 8, 9, 10 }));
    // False from the tap until the answer arrives. While it is false, further taps are refused.
    EXPECT_FALSE(Chat().isReceived);
    ASSERT_EQ(Conversation().Entries().size(), 2U);
    EXPECT_TRUE(Conversation().Entries().back().isPlayerMessage);
    EXPECT_EQ(ShownBubble(1).textPlayer->Term(), "k_Grinch_player_3");
    EXPECT_THAT(TraceOf("sound"), testing::Contains("track Sounds/SendMessage"));

    // A second tap while the answer is pending changes nothing.
    ASSERT_TRUE(TapOption(5));
    EXPECT_EQ(OptionIds().size(), 9U);
    EXPECT_EQ(Conversation().Entries().size(), 2U);

    ASSERT_TRUE(Engine::RunUntil([] { return Chat().isReceived; }, 400));
    // Allows just over one frame, about 0.0168 seconds, because the delay can only end on a frame
    // boundary. The extra 1 % absorbs floating-point rounding.
    EXPECT_NEAR(Engine::Time() - tapped, MessageViewController::REPLY_DELAY, kFrame * 1.01);
    ASSERT_EQ(Conversation().Entries().size(), 3U);
    EXPECT_EQ(ShownBubble(2).textBot->Term(), "k_Grinch_bot_3");
    EXPECT_EQ(TraceOf("sound").back(), "track Sounds/GetMessage");
    // An answer alone does not bring up the reset button; options are still left here.
    EXPECT_FALSE(Chat().buttonReset->GetGameObject().ActiveSelf());

    // An option already used is not offered again, whoever asks for it.
    prankcall::ServiceLocator::Instance().Resolve<host::IMessageHub>()->Publish(
        prankcall::MessageClickEvent(host::Ref<host::Object> {}, 3));
    // The click event went straight to the hub because option 3 has no button left to tap. No new
    // entry and no pending answer show that the chat itself turns down a used id.
    EXPECT_EQ(Conversation().Entries().size(), 3U);
    EXPECT_TRUE(Chat().isReceived);

    // The tap refused during the wait did not use option 5 up, so it works now: 3 entries become
    // 4.
    ASSERT_TRUE(TapOption(5));
    EXPECT_EQ(Conversation().Entries().size(), 4U);
}

TEST_F(MessageViewTest, TheInterstitialCodeNamesTheCharacterListOnlyWhenTheChatCameFromIt)
{
    Boot();
    auto& view = dynamic_cast<prankcall::MessageUIView&>(View("MessageView"));
    // The character list has to be opened before the chat, as that is what makes it the place the
    // chat came from.
    OpenList(SoundType::FAKEMESSAGE);
    OpenChat(Character(Player::Grinch));
    View("SelectGunView").HideInstant();
    // The list is already hidden at this point and the code is still 1991, so it does not depend
    // on the list being on screen. Hiding the chat then brings it back to 9999.
    EXPECT_EQ(view.InterAdsCode(), 1991);
    view.HideInstant();
    EXPECT_EQ(view.InterAdsCode(), 9999);
    EXPECT_FALSE(view.IsShowAdsOnVisible());
    EXPECT_EQ(view.ViewId(), "MessageView");
}

TEST_F(MessageViewTest, TheLastOptionShowsTheResetButtonOnlyWithItsAnswerAndCountsACompletedChat)
{
    struct Case {
        int completedBefore;
        bool event;
    };
    // Cases around the upper limit of the event: 19 becomes 20 and is reported, 20 becomes 21 and
    // is counted without an event.
    const std::vector<Case> cases { { 0, true }, { 19, true }, { 20, false } };
    Boot();
    auto counters = prankcall::ServiceLocator::Instance().Resolve<prankcall::AnalyticDataController>();
    for (const Case& c : cases) {
        counters->SetCompletedLevel(c.completedBefore);
        OpenChat(Character(Player::LittleMatchGirl));
        // Uses up options 1 to 6. The extra 0.05 seconds carries each round past its answer,
        // without which the next tap would be ignored.
        for (int id = 1; id < 7; ++id) {
            ASSERT_TRUE(TapOption(id));
            Engine::RunFor(MessageViewController::REPLY_DELAY + 0.05);
        }
        // Cleared before the last option so that the event count at the end sees only what this
        // completion reports.
        host::Trace::Clear();
        ASSERT_TRUE(TapOption(7));
        EXPECT_TRUE(Chat().Options().empty());
        EXPECT_EQ(OptionList().NumberOfCells(), 0);
        EXPECT_FALSE(Chat().buttonReset->GetGameObject().ActiveSelf()) << "not before the answer";
        // The tap on the last option does not complete the chat. The counter moves together with
        // the answer, as the checks after the wait show.
        EXPECT_EQ(counters->CompletedLevel(), c.completedBefore);

        // Stops 0.1 seconds short of the answer; the 0.15 that follow go 0.05 past it. The button
        // is thus pinned to the answer from both sides.
        Engine::RunFor(MessageViewController::REPLY_DELAY - 0.1);
        EXPECT_FALSE(Chat().buttonReset->GetGameObject().ActiveSelf());
        Engine::RunFor(0.15);
        EXPECT_TRUE(Chat().buttonReset->GetGameObject().ActiveSelf());
        EXPECT_FALSE(Chat().bgChatList->ActiveSelf());
        // The option list goes with its panel: bgChatList is switched off, so the list is inactive
        // in the hierarchy too.
        EXPECT_FALSE(OptionList().GetGameObject().ActiveInHierarchy());
        // One greeting, seven user lines and seven answers make 15 entries, so the last answer is
        // bubble 14.
        EXPECT_EQ(Conversation().Entries().size(), 15U);
        EXPECT_EQ(Conversation().Entries().back().id, 7);
        EXPECT_EQ(ShownBubble(14).textBot->Term(), "k_LittleMatchGirl_bot_7");
        EXPECT_EQ(counters->CompletedLevel(), c.completedBefore + 1);
        const std::string event = "completed_level_" + std::to_string(c.completedBefore + 1);
        EXPECT_EQ(CountOf(TraceOf("analytics"), event), c.event ? 1U : 0U) << event;
        View("MessageView").HideInstant();
    }
}

TEST_F(MessageViewTest, HidingTheScreenDuringTheWaitDropsTheAnswerAndTheNextVisitStartsOver)
{
    Boot();
    const auto santa = Character(Player::SantaClaus);
    OpenChat(santa);
    ASSERT_TRUE(TapOption(1));
    Engine::RunFor(1);
    View("MessageView").HideInstant();
    // With the second before hiding, 4 seconds have passed since the tap, well beyond the 2.5 an
    // answer takes.
    Engine::RunFor(3);
    // Hiding ends the wait and raises the flag again although no answer was given. Left false, it
    // would block the taps of the next visit.
    EXPECT_TRUE(Chat().isReceived);
    EXPECT_EQ(Conversation().Entries().size(), 2U) << "no answer came";
    EXPECT_EQ(CountOf(TraceOf("sound"), "track Sounds/GetMessage"), 0U);
    // Of 19 options one was used. Hiding does not refill the list; the next opening does.
    EXPECT_EQ(OptionIds().size(), 18U) << "the option stays removed";

    OpenChat(santa);
    EXPECT_EQ(OptionIds().size(), 19U);
    ASSERT_EQ(Conversation().Entries().size(), 1U);
    EXPECT_EQ(ShownBubble(0).textBot->Term(), "k_SantaClaus_bot_0");
    EXPECT_TRUE(TapOption(1)) << "the guard is down again";
}

TEST_F(MessageViewTest, ResetStartsOverCountsANewOpeningAndMeasuresTheGreeting)
{
    bridge->remoteBools["pressbuttonreset"] = false;
    Boot();
    const auto girl = Character(Player::LittleMatchGirl);
    OpenChat(girl);
    // The reset button appears only once the options are used up, so the whole script is played
    // first.
    AnswerAll();
    ASSERT_TRUE(Chat().buttonReset->GetGameObject().ActiveSelf());
    bridge->calls.clear();

    ASSERT_TRUE(TapInFrame(*Chat().buttonReset));

    EXPECT_FALSE(Chat().buttonReset->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Chat().bgChatList->ActiveSelf());
    EXPECT_EQ(OptionIds().size(), 7U);
    EXPECT_EQ(OptionItems().size(), 7U);
    ASSERT_EQ(Conversation().Entries().size(), 1U);
    auto& greeting = ShownBubble(0);
    EXPECT_EQ(greeting.textBot->Term(), "k_LittleMatchGirl_bot_0");
    // Bubbles get 25 on top of their text height, where option rows get 20.
    EXPECT_FLOAT_EQ(BubbleList().CellSize(0), greeting.textBot->PreferredHeight() + 25);
    const auto analytics = TraceOf("analytics");
    // The opening was number 1, so the reset counts as opening number 2, both overall and for this
    // character.
    EXPECT_THAT(analytics, testing::Contains(R"(count_message {"count_message":"2"})"));
    EXPECT_THAT(analytics, testing::Contains("count_message_" + std::to_string(girl.id) + R"( {"count_message":"2"})"));
    EXPECT_EQ(bridge->Count("ShowInterAds(9999)"), 0U) << "pressbuttonreset off";

    // Switched on in the running app, without a new Boot, so the setting has to take effect on the
    // next reset.
    bridge->remoteBools["pressbuttonreset"] = true;
    AnswerAll();
    ASSERT_TRUE(TapInFrame(*Chat().buttonReset));
    // Calls were last cleared before the first reset, so this single interstitial belongs to the
    // second one.
    EXPECT_EQ(bridge->Count("ShowInterAds(9999)"), 1U);
}

TEST_F(MessageViewTest, TheBackButtonReopensTheChatListAndMayShowAnInterstitial)
{
    for (const bool inter : { false, true }) {
        Boot();
        bridge->remoteBools["messagetoselectmessage"] = inter;
        // Leaves the list on another type on purpose. Finding FAKEMESSAGE in it afterwards proves
        // that the back button filled it again.
        List().Init(SoundType::FAKECALLVIDEO);
        OpenChat(Character(Player::Grinch));
        bridge->calls.clear();

        ASSERT_TRUE(TapInFrame(*Chat().backButton));

        EXPECT_TRUE(View("MessageView").IsHidden()) << "hidden at once";
        EXPECT_TRUE(View("SelectGunView").IsShowing());
        ASSERT_FALSE(List().Data().empty());
        EXPECT_EQ(List().Data().front().type, SoundType::FAKEMESSAGE);
        EXPECT_EQ(bridge->Count("ShowInterAds(9999)"), inter ? 1U : 0U);
        // Ends the process so that the second pass boots afresh with the switch on.
        EndProcess();
    }
}

TEST_F(MessageViewTest, TheBackKeyOnlySwitchesScreensAndWaitsForPopups)
{
    // The setting that lets the back button show an interstitial is on, so the zero count at the
    // end shows that the back key takes a different path.
    bridge->remoteBools["messagetoselectmessage"] = true;
    Boot();
    List().Init(SoundType::FAKECALLVIDEO);
    OpenChat(Character(Player::Grinch));
    auto popup = host::PopupCatalogue::Get("CommonMessagePopup");
    prankcall::PopupStackRegistry::AddPopupToStack(popup, prankcall::KeepCurrent {},
        prankcall::PopupStackRegistry::BASE_ORDER_POPUP, prankcall::PopupStackRegistry::STACK_NONE);
    Engine::RunFor(0.5);
    bridge->calls.clear();

    // The press is posted so that it happens inside the frame that Step runs, as real input would.
    Engine::PostToNextFrame([] { host::BackKey::Press(); });
    Engine::Step();
    EXPECT_TRUE(View("MessageView").IsVisible()) << "the press closed the popup only";
    // Gives the popup time to close. The second press must find no popup left, or it would go to
    // that instead of the chat.
    Engine::RunFor(0.5);

    Engine::PostToNextFrame([] { host::BackKey::Press(); });
    Engine::Step();
    EXPECT_TRUE(View("MessageView").IsHidden());
    EXPECT_FALSE(View("SelectGunView").IsHidden());
    EXPECT_EQ(List().Data().front().type, SoundType::FAKECALLVIDEO) << "the list is shown as it was left";
    EXPECT_EQ(bridge->Count("ShowInterAds(9999)"), 0U);
}

TEST_F(MessageViewTest, TheAdTypePlacesTheOptionPanelAndTheConversation)
{
    // One ad setup and the layout it should give. In these cases bannerKind matters only with
    // adsType 1, where 1 shows the native banner and 0 the plain one; type 0 shows the rectangle
    // ad although its bannerKind is 1.
    struct Case {
        int adsType;
        int bannerKind; // of screen 4, the chat's
        std::vector<std::string> adCalls;
        // Type 0 lifts the option panel by 410, from 380 to 790, and the conversation gives up 395
        // of its height, from 890 to 495.
        float panelY;
        float areaHeight;
    };
    // 380 and 890 are the template's own layout, which other types leave alone.
    const std::vector<Case> cases {
        { 0, 1, { "ShowRECTAds()" }, 790, 495 },
        { 1, 1, { "ShowNativeBannerAd()" }, 380, 890 },
        { 1, 0, { "ShowBanner()" }, 380, 890 },
        { 2, 0, {}, 380, 890 },
        { -1, 0, {}, 380, 890 },
    };
    for (const Case& c : cases) {
        // A new bridge for each case keeps remote values and recorded calls from carrying over. It
        // has to be in place before Boot.
        bridge = std::make_shared<RecordingBridge::State>(RecordingBridge::Defaults::DesktopStub);
        bridge->remoteInts["Message_Screen_MREC_type"] = c.adsType;
        bridge->remoteInts["banner_type_of_screen_4"] = c.bannerKind;
        Boot();
        // Start-up may request ads of its own, so only calls from opening the chat are compared.
        bridge->calls.clear();
        OpenChat(Character(Player::SantaClaus));
        std::vector<std::string> adCalls;
        for (const auto& action : bridge->Actions()) {
            if (action == "ShowRECTAds()" || action == "ShowBanner()" || action == "ShowNativeBannerAd()") {
                adCalls.push_back(action);
            }
        }
        EXPECT_EQ(adCalls, c.adCalls) << "type " << c.adsType;
        EXPECT_FLOAT_EQ(Chat().bgChatList->Rect().anchoredPosition.y, c.panelY) << "type " << c.adsType;
        EXPECT_FLOAT_EQ(Chat().rectConversation->Rect().sizeDelta.y, c.areaHeight) << "type " << c.adsType;
        EXPECT_FLOAT_EQ(Chat().rectConversation->Rect().sizeDelta.x, 1080) << "the width stays";
        EndProcess();
    }
}

TEST_F(MessageViewTest, ALanguageChangeRemeasuresBothListsAndTheConversationReturnsToTheTop)
{
    Boot();
    OpenChat(Character(Player::SantaClaus));
    // Six answered options give 13 entries with the greeting, enough to make the conversation
    // scroll.
    for (int id = 1; id <= 6; ++id) {
        ASSERT_TRUE(TapOption(id));
        Engine::RunFor(MessageViewController::REPLY_DELAY + 0.05);
    }
    // Without a scrolled conversation, the return to position 0 below would prove nothing.
    ASSERT_GT(BubbleList().ScrollPosition(), 0);
    OptionList().SetScrollPosition(OptionList().ScrollSize());
    // Compared as a share of the scroll range, because new text heights change the range itself
    // and the raw position with it.
    const float optionPosition = OptionList().NormalizedScrollPosition();

    // No frame is run between this call and the checks, so both lists must be measured again
    // before it returns.
    host::Localization::Instance().SetCurrentLanguage("Vietnamese");

    EXPECT_THAT(TraceOf("language"), ElementsAre("Vietnamese"));
    EXPECT_FLOAT_EQ(BubbleList().ScrollPosition(), 0);
    EXPECT_FLOAT_EQ(OptionList().NormalizedScrollPosition(), optionPosition);
    for (int i = 0; i <= LastEntry(); ++i) {
        auto& bubble = ShownBubble(i);
        // A bubble has a text for each side; the entry tells which of the two is in use and sets
        // the cell's height.
        host::Text& text = Conversation().Entries()[static_cast<std::size_t>(i)].isPlayerMessage ? *bubble.textPlayer
                                                                                                 : *bubble.textBot;
        EXPECT_EQ(text.GetText(), host::Localization::Instance().Translate(text.Term()));
        EXPECT_FLOAT_EQ(BubbleList().CellSize(i), text.PreferredHeight() + 25) << "entry " << i;
    }
    for (auto* item : OptionItems()) {
        // Cells are reused while scrolling, so the row is read from the cell and not taken from
        // the item's place in the vector.
        const auto row = item->GetGameObject().Parent()->GetComponent<host::ListViewCell>()->DataIndex();
        EXPECT_FLOAT_EQ(OptionList().CellSize(row), item->TextInbox->PreferredHeight() + 20);
    }

    // Hidden, the chat no longer follows the language.
    View("MessageView").HideInstant();
    // Taken in Vietnamese after hiding. The switch to English must leave this size as it is.
    const float before = BubbleList().CellSize(0);
    host::Localization::Instance().SetCurrentLanguage("English");
    EXPECT_FLOAT_EQ(BubbleList().CellSize(0), before);
}

TEST_F(MessageViewTest, TheLanguagePopupRemeasuresAChatLeftHidden)
{
    Boot();
    OpenChat(Character(Player::SantaClaus));
    ASSERT_TRUE(TapOption(1));
    View("MessageView").HideInstant();
    // Entry 1 is the user's line, right after the greeting. Its English height is the mark for the
    // two checks that follow.
    const float englishHeight = BubbleList().CellSize(1);

    auto popup = host::PopupCatalogue::Get("LanguagePopup");
    prankcall::PopupStackRegistry::AddPopupToStack(popup, prankcall::KeepCurrent {},
        prankcall::PopupStackRegistry::BASE_ORDER_POPUP, prankcall::PopupStackRegistry::STACK_NONE);
    Engine::RunFor(0.5);
    ASSERT_TRUE(TapInFrame(*popup->GetGameObject().Find("Vietnamese")->GetComponent<host::Toggle>()));
    EXPECT_FLOAT_EQ(BubbleList().CellSize(1), englishHeight) << "the hidden chat waits for the popup to close";
    ASSERT_TRUE(TapInFrame(*popup->GetGameObject().Find("closeButton")->GetComponent<host::Button>()));

    // The user's line is one line long in English and two in Vietnamese.
    auto* asked = Bubble(1);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->textPlayer->GetText(), host::Localization::Instance().Translate("k_SantaClaus_player_1"));
    // Measured while hidden, this bubble gets 150 on top of its text, against the 25 seen in an
    // open chat.
    EXPECT_FLOAT_EQ(BubbleList().CellSize(1), asked->textPlayer->PreferredHeight() + 150);
    EXPECT_GT(BubbleList().CellSize(1), englishHeight);
    EXPECT_FALSE(asked->IsTyping()) << "no dots in a hidden chat";
    // Option 1 is used up, so the first row now holds option 2. With one option per row,
    // rowViews[0] is its item.
    auto* option = dynamic_cast<prankcall::MessCellView&>(*OptionList().GetCellViewAtDataIndex(0)).rowViews[0].Get();
    EXPECT_FLOAT_EQ(OptionList().CellSize(0), option->TextInbox->PreferredHeight() + 20);
    // Runs well past the reply delay to catch a typing animation that starts late.
    Engine::RunFor(6);
    EXPECT_FALSE(asked->animTyping->ActiveSelf());
}

TEST_F(MessageViewTest, WithSoundSavedOffTheChatsSoundsStaySilentAfterARestart)
{
    Boot();
    // Turns sound off through the event, then restarts. The second Boot has to get the setting
    // from what was saved.
    host::MessageBroker::Default().Publish(prankcall::ToggleSoundEvent { false });
    EndProcess();
    Boot();
    OpenChat(Character(Player::SantaClaus));

    ASSERT_TRUE(TapOption(1));
    Engine::RunFor(MessageViewController::REPLY_DELAY + 0.05);

    // Muted sounds are still traced, with a mark, so the test can tell silenced playback from
    // playback that was not asked for. The exact list also rules out an unmuted sound.
    EXPECT_THAT(TraceOf("sound"), ElementsAre("track Sounds/SendMessage (muted)", "track Sounds/GetMessage (muted)"));
}

} // namespace

} // namespace screens_test
