/*
 * Boots the app, opens a chat and checks its bubble list: row heights, scroll position, typing
 * dots, vibration, flash and sounds. A tapped option adds the user's bubble at once, and the
 * answer follows after REPLY_DELAY. Entry 0 is the greeting, so n answered questions leave 1 + 2n
 * entries. Timed cases run the engine for chosen spans and look just before or just after the
 * moment a change is due.
 */
#include "tests/src/screens/ChatTestSupport.h"

#include "host/messaging/MessageBroker.h"
#include "src/data/ToggleEvents.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace screens_test {

namespace {

using host::Engine;
using prankcall::ConversationCellItem;
using prankcall::MessageViewController;
using prankcall::Player;

constexpr double kFrame = 1.0 / 60.0;

class ConversationTest : public ChatTest {
protected:
    // False also when the entry has no built row. Asking the hierarchy means that dots switched on
    // under a hidden parent do not count as shown.
    static bool DotsShown(int entry)
    {
        ConversationCellItem* item = Bubble(entry);
        return item != nullptr && item->animTyping->ActiveInHierarchy();
    }
};

TEST_F(ConversationTest, BubblesAreMeasuredToTheirTextAndTheUsersLatestLeavesRoomForTheDots)
{
    Boot();
    OpenChat(Character(Player::SantaClaus));
    auto& greeting = ShownBubble(0);
    EXPECT_EQ(greeting.GetGameObject().Parent()->Name(), "Cell 0 to 0");
    EXPECT_TRUE(greeting.botMessageView->ActiveSelf());
    EXPECT_FALSE(greeting.playerMessageView->ActiveSelf());
    EXPECT_FLOAT_EQ(BubbleList().CellSize(0), greeting.textBot->PreferredHeight() + 25);

    ASSERT_TRUE(TapOption(1));
    auto& asked = ShownBubble(1);
    EXPECT_TRUE(asked.playerMessageView->ActiveSelf());
    EXPECT_FALSE(asked.botMessageView->ActiveSelf());
    // A text 40 high gives a row of 190 here and of 65 once answered: the extra 125 is room for
    // the dots below the user's latest bubble.
    EXPECT_FLOAT_EQ(BubbleList().CellSize(1), asked.textPlayer->PreferredHeight() + 150);

    Engine::RunFor(MessageViewController::REPLY_DELAY + 0.05);
    // Looked up again instead of reusing the earlier reference, because the list may have bound
    // that row to another entry when the answer came in.
    auto& user = ShownBubble(1);
    EXPECT_FLOAT_EQ(BubbleList().CellSize(1), user.textPlayer->PreferredHeight() + 25) << "answered, it shrinks back";
    auto& answer = ShownBubble(2);
    EXPECT_EQ(answer.textBot->Term(), "k_SantaClaus_bot_1");
    EXPECT_FLOAT_EQ(BubbleList().CellSize(2), answer.textBot->PreferredHeight() + 25);
}

TEST_F(ConversationTest, EveryBubbleJumpsTheListToTheNewestOne)
{
    Boot();
    OpenChat(Character(Player::SantaClaus));
    for (int id = 1; id <= 8; ++id) {
        ASSERT_TRUE(TapOption(id));
        ASSERT_NE(Bubble(LastEntry()), nullptr) << "the user's bubble is in view";
        Engine::RunFor(MessageViewController::REPLY_DELAY + 0.05);
        ASSERT_NE(Bubble(LastEntry()), nullptr) << "the answer is in view";
    }
    host::ListView& list = BubbleList();
    ASSERT_GT(list.ScrollSize(), 0) << "the conversation is longer than its area";
    // Three quarters down the last bubble (spacing included) sits three
    // quarters down the list, as far as the range allows.
    const float span = list.CellSize(LastEntry()) + list.spacing;
    const float bottomOfLast = list.ContentHeight() - list.paddingBottom + list.spacing;
    // With bottomOfLast 1000, a span of 100 and a viewport of 400, the target is 1000 - 25 - 300 =
    // 675. The point 975, three quarters down the bubble, then lies 300 below the top of the view.
    const float target = bottomOfLast - 0.25F * span - 0.75F * list.ViewportHeight();
    EXPECT_NEAR(list.ScrollPosition(), std::min(target, list.ScrollSize()), 0.01);
}

TEST_F(ConversationTest, TypingDotsShowAfterThreeQuartersOfASecondAndGoWithTheAnswer)
{
    Boot();
    OpenChat(Character(Player::Grinch));
    ASSERT_TRUE(TapOption(1));
    // Read after the tap's own frame has run, so the delay is measured from there. The tolerance
    // is one frame, plus a little for rounding.
    const double tapped = Engine::Time();
    EXPECT_FALSE(DotsShown(1));
    ASSERT_TRUE(Engine::RunUntil([] { return DotsShown(1); }, 200));
    EXPECT_NEAR(Engine::Time() - tapped, ConversationCellItem::TYPING_DELAY, kFrame * 1.01);

    ASSERT_TRUE(Engine::RunUntil([] { return Conversation().Entries().size() == 3; }, 200));
    for (int entry = 0; entry < 3; ++entry) {
        EXPECT_FALSE(DotsShown(entry)) << "entry " << entry;
        // Hidden dots alone would not prove the routine ended: a bubble is already typing while it
        // waits out TYPING_DELAY with its dots off.
        EXPECT_FALSE(ShownBubble(entry).IsTyping()) << "entry " << entry;
    }
}

TEST_F(ConversationTest, DotsStopAfterFourSecondsAndWithTheirRow)
{
    Boot();
    OpenChat(Character(Player::Grinch));
    // The user's bubble without an answer to follow.
    Conversation().OnSendMessage(1);
    Engine::RunFor(ConversationCellItem::TYPING_DELAY + 0.05);
    ASSERT_TRUE(DotsShown(1));
    // Counted from the send, this check falls at 0.75 + 0.05 + 4 - 0.1 = 4.70 seconds and the next
    // at 4.80, on either side of the end at 4.75.
    Engine::RunFor(ConversationCellItem::TYPING_DURATION - 0.1);
    EXPECT_TRUE(DotsShown(1));
    Engine::RunFor(0.1);
    EXPECT_FALSE(DotsShown(1));
    EXPECT_FALSE(Bubble(1)->IsTyping());

    // Rows cleared while their dots wait: the dots stop at once and their
    // routine never reaches the destroyed row.
    Conversation().OnSendMessage(2);
    // A Ref can still be asked whether the item lives after the row is destroyed, which a plain
    // pointer could not. ClearAll stops the dots at once, but the object goes only with the next
    // step.
    const host::Ref<ConversationCellItem> typing(Bubble(2));
    ASSERT_TRUE(typing->IsTyping());
    BubbleList().ClearAll();
    EXPECT_FALSE(typing->IsTyping());
    EXPECT_FALSE(typing->animTyping->ActiveSelf());
    Engine::Step();
    EXPECT_FALSE(typing.IsAlive());
    Engine::RunFor(ConversationCellItem::TYPING_DELAY + ConversationCellItem::TYPING_DURATION + 0.5);

    // A hidden chat stops them as well.
    BubbleList().ReloadData(1);
    ASSERT_TRUE(Bubble(2)->IsTyping());
    View("MessageView").HideInstant();
    Engine::RunFor(1);
    EXPECT_FALSE(Bubble(2) != nullptr && Bubble(2)->IsTyping());
}

TEST_F(ConversationTest, VibrationAndFlashFollowTheSettingsAtEachAnswer)
{
    struct Case {
        bool vibrate;
        bool flash;
    };
    const std::vector<Case> cases { { true, true }, { false, true }, { true, false }, { false, false } };
    Boot();
    OpenChat(Character(Player::SantaClaus));
    int id = 1;
    for (const Case& c : cases) {
        host::MessageBroker::Default().Publish(prankcall::ToggleVibrateEvent { c.vibrate });
        host::MessageBroker::Default().Publish(prankcall::ToggleFlashEvent { c.flash });
        ASSERT_TRUE(TapOption(id++));
        Engine::RunFor(MessageViewController::REPLY_DELAY - 0.1);
        // Toggled while the answer is pending: the answer reads them when it comes.
        host::MessageBroker::Default().Publish(prankcall::ToggleVibrateEvent { c.vibrate });
        // Dropping the earlier calls leaves just those made in the next 0.15 seconds, which cover
        // the last 0.1 of the delay and the answer itself.
        bridge->calls.clear();
        Engine::RunFor(0.15);
        ASSERT_EQ(Conversation().Entries().back().isPlayerMessage, false);
        EXPECT_EQ(bridge->Count("Vibrate(100)"), c.vibrate ? 1U : 0U) << c.vibrate << c.flash;
        EXPECT_EQ(bridge->Count("ActiveFlashLight()"), c.flash ? 1U : 0U) << c.vibrate << c.flash;
        EXPECT_EQ(TraceOf("sound").back(), "track Sounds/GetMessage");
    }
}

TEST_F(ConversationTest, AFullSantaClausChatEndsWithThirtyNineBubbles)
{
    Boot();
    OpenChat(Character(Player::SantaClaus));
    AnswerAll();
    ASSERT_EQ(Conversation().Entries().size(), 39U);
    ASSERT_EQ(BubbleList().NumberOfCells(), 39);
    EXPECT_EQ(ShownBubble(38).textBot->Term(), "k_SantaClaus_bot_19");
    for (int i = 1; i < 39; ++i) {
        // After the greeting, a question and its answer share an id: entries 1 and 2 have id 1,
        // entries 37 and 38 have id 19.
        const auto& entry = Conversation().Entries()[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.isPlayerMessage, i % 2 == 1) << i;
        EXPECT_EQ(entry.id, (i + 1) / 2) << i;
    }
    EXPECT_EQ(CountOf(TraceOf("sound"), "track Sounds/SendMessage"), 19U);
    EXPECT_EQ(CountOf(TraceOf("sound"), "track Sounds/GetMessage"), 19U);
}

} // namespace

} // namespace screens_test
