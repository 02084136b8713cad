/*
 * Drives the chat's bubble list in the booted app and checks what its rows show, how high they
 * are, when the typing dots run and which rows are reused. A tapped option adds the user's bubble,
 * which starts its dots after a delay; the answer then ends them and takes the last place. Rows
 * outlive the bubbles they show, so several cases hold references to row objects and compare them
 * after more messages, or after another character's chat is opened. Helpers read the live list on
 * each call, and a case has to boot and open a chat before using them.
 */
#include "tests/src/screens/ChatTestSupport.h"

#include "host/messaging/MessageBroker.h"
#include "host/ui/Text.h"
#include "src/data/ToggleEvents.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace screens_test {

namespace {

using host::Engine;
using prankcall::ConversationCellItem;
using prankcall::MessageViewController;
using prankcall::Player;

// Seconds per frame, the tolerance of the timing checks: a change that falls due between two
// frames is seen only at the later one.
constexpr double kFrame = 1.0 / 60.0;

class ConversationTest : public ChatTest {
protected:
    // An entry without a built row counts as not showing dots, so a false result alone does not
    // prove that the row exists.
    static bool DotsShown(int entry)
    {
        ConversationCellItem* item = Bubble(entry);
        return item != nullptr && item->animTyping->ActiveInHierarchy();
    }

    // Every row object of the bubble list, shown or pooled, that is not going.
    static std::vector<host::Ref<host::GameObject>> RowObjects()
    {
        // Holds Refs, so a caller can keep the result across frames and still ask whether each row
        // is alive.
        std::vector<host::Ref<host::GameObject>> rows;
        host::GameObject& content = BubbleList().Content();
        for (std::size_t i = 0; i < content.ChildCount(); ++i) {
            // Destruction is carried out later than it is requested, so a row on its way out can
            // still be a child of the content. Counting it would make the totals too high.
            if (!content.Child(i).IsDestroyRequested()) {
                rows.emplace_back(&content.Child(i));
            }
        }
        return rows;
    }

    // Compares addresses, not content: a new row showing the same text does not match. Pass the
    // row object itself, which is the parent of a bubble item.
    static bool Contains(const std::vector<host::Ref<host::GameObject>>& rows, const host::GameObject& row)
    {
        return std::any_of(rows.begin(), rows.end(), [&row](const auto& ref) { return ref.Get() == &row; });
    }

    // The bubble of that entry shows the entry's line on the speaker's side,
    // measured to it: + 25, or + 150 for the user's latest bubble.
    static void ExpectShowsEntry(int index, const std::string& kind)
    {
        const auto& entries = Conversation().Entries();
        const auto& entry = entries.at(static_cast<std::size_t>(index));
        // May scroll the list to get the row built, so the scroll position can differ after this
        // helper has run.
        ConversationCellItem& item = ShownBubble(index);
        const host::Text& speaker = entry.isPlayerMessage ? *item.textPlayer : *item.textBot;
        EXPECT_EQ(
            speaker.Term(), "k_" + kind + (entry.isPlayerMessage ? "_player_" : "_bot_") + std::to_string(entry.id))
            << "entry " << index;
        EXPECT_EQ(item.playerMessageView->ActiveSelf(), entry.isPlayerMessage) << "entry " << index;
        EXPECT_EQ(item.botMessageView->ActiveSelf(), !entry.isPlayerMessage) << "entry " << index;
        // Both conditions matter: an answered question is no longer last, and an answer that is
        // last has no dots to make room for. In a chat with entries 0 to 3, only entry 3, an
        // unanswered question, gets the 150.
        const bool typingRoom = entry.isPlayerMessage && index == LastEntry();
        EXPECT_FLOAT_EQ(BubbleList().CellSize(index), speaker.PreferredHeight() + (typingRoom ? 150 : 25))
            << "entry " << index;
        EXPECT_EQ(
            item.GetGameObject().Parent()->Name(), "Cell " + std::to_string(index) + " to " + std::to_string(index));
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
    // The row is sized for the dots as soon as the question is sent, before they become visible.
    EXPECT_FLOAT_EQ(BubbleList().CellSize(1), asked.textPlayer->PreferredHeight() + 150);

    Engine::RunFor(MessageViewController::REPLY_DELAY + 0.05);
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
    // Eight exchanges make 17 entries, enough to overflow the area, which the scroll check below
    // depends on.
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
    const float target = bottomOfLast - 0.25F * span - 0.75F * list.ViewportHeight();
    // The wanted position can lie past the end of the scroll range, in which case the list rests
    // at ScrollSize.
    EXPECT_NEAR(list.ScrollPosition(), std::min(target, list.ScrollSize()), 0.01);
}

TEST_F(ConversationTest, TypingDotsShowAfterThreeQuartersOfASecondAndGoWithTheAnswer)
{
    Boot();
    OpenChat(Character(Player::Grinch));
    ASSERT_TRUE(TapOption(1));
    const double tapped = Engine::Time();
    // The delay has only begun. Without this check, dots that appeared at once would be caught
    // only by the timing below.
    EXPECT_FALSE(DotsShown(1));
    ASSERT_TRUE(Engine::RunUntil([] { return DotsShown(1); }, 200));
    EXPECT_NEAR(Engine::Time() - tapped, ConversationCellItem::TYPING_DELAY, kFrame * 1.01);

    ASSERT_TRUE(Engine::RunUntil([] { return Conversation().Entries().size() == 3; }, 200));
    for (int entry = 0; entry < 3; ++entry) {
        EXPECT_FALSE(DotsShown(entry)) << "entry " << entry;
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
    // The first check ran 0.05 seconds into the four that the dots last. This run leaves 0.05 of
    // them, and the next 0.1 passes the end by the same margin.
    Engine::RunFor(ConversationCellItem::TYPING_DURATION - 0.1);
    EXPECT_TRUE(DotsShown(1));
    Engine::RunFor(0.1);
    EXPECT_FALSE(DotsShown(1));
    EXPECT_FALSE(Bubble(1)->IsTyping());

    // Rows cleared while their dots wait: the dots stop at once and their
    // routine never reaches the destroyed row.
    Conversation().OnSendMessage(2);
    const host::Ref<ConversationCellItem> typing(Bubble(2));
    ASSERT_TRUE(typing->IsTyping());
    BubbleList().ClearAll();
    EXPECT_FALSE(typing->IsTyping());
    EXPECT_FALSE(typing->animTyping->ActiveSelf());
    Engine::Step();
    EXPECT_FALSE(typing.IsAlive());
    // Runs beyond the full delay and duration, so a routine that had survived ClearAll would have
    // had time to touch the destroyed row.
    Engine::RunFor(ConversationCellItem::TYPING_DELAY + ConversationCellItem::TYPING_DURATION + 0.5);

    // A hidden chat stops them as well.
    BubbleList().ReloadData(1);
    ASSERT_TRUE(Bubble(2)->IsTyping());
    View("MessageView").HideInstant();
    Engine::RunFor(1);
    // The row may or may not still be built after hiding; either is accepted, as long as no typing
    // goes on.
    EXPECT_FALSE(Bubble(2) != nullptr && Bubble(2)->IsTyping());
}

TEST_F(ConversationTest, EachNewBubbleKeepsTheRowsOfTheOthersAndAddsOne)
{
    Boot();
    OpenChat(Character(Player::Grinch));
    ASSERT_TRUE(TapOption(1));
    Engine::RunFor(MessageViewController::REPLY_DELAY + 0.05);
    // Taken after one exchange, so it holds the rows of the greeting, the question and the answer.
    // These three must survive the later messages.
    const auto rows = RowObjects();
    EXPECT_EQ(rows.size(), 3U) << "one row per bubble";
    for (int id = 2; id <= 4; ++id) {
        ASSERT_TRUE(TapOption(id));
        Engine::RunFor(MessageViewController::REPLY_DELAY + 0.05);
        for (const auto& row : rows) {
            EXPECT_TRUE(row.IsAlive()) << "the rows are recycled, not destroyed";
        }
        // Each exchange adds two entries, giving 5, 7 and 9. Equal counts mean that no spare or
        // duplicate row is left among the children.
        EXPECT_EQ(RowObjects().size(), Conversation().Entries().size());
    }
    for (int entry = 0; entry <= LastEntry(); ++entry) {
        ExpectShowsEntry(entry, "Grinch");
    }
}

TEST_F(ConversationTest, ARecycledRowBoundToAnotherBubbleShowsThatBubble)
{
    Boot();
    OpenChat(Character(Player::SantaClaus));
    // Three answered questions make entries 0 to 6, which puts the fourth question at entry 7.
    for (int id = 1; id <= 3; ++id) {
        ASSERT_TRUE(TapOption(id));
        Engine::RunFor(MessageViewController::REPLY_DELAY + 0.05);
    }
    ASSERT_TRUE(TapOption(4)); // the user's latest bubble, entry 7, with its dots
    Engine::RunFor(ConversationCellItem::TYPING_DELAY + 0.05);
    ASSERT_TRUE(DotsShown(7));
    const auto santaRows = RowObjects();
    ASSERT_EQ(santaRows.size(), 8U);
    // Hidden while the dots run and before the answer has come, so the rows are given up in the
    // middle of typing.
    View("MessageView").HideInstant();

    // The rows that showed Santa Claus's lines now show the Grinch's.
    OpenChat(Character(Player::Grinch));
    ExpectShowsEntry(0, "Grinch");
    // The same number of messages as before needs the same eight rows, so the old ones suffice and
    // no new row is expected.
    for (int id = 1; id <= 3; ++id) {
        ASSERT_TRUE(TapOption(id));
        Engine::RunFor(MessageViewController::REPLY_DELAY + 0.05);
    }
    ASSERT_TRUE(TapOption(4));
    // Start of the Grinch's delay. Dots left over from the first chat would show up earlier than
    // this allows.
    const double tapped = Engine::Time();
    for (int entry = 0; entry <= LastEntry(); ++entry) {
        ExpectShowsEntry(entry, "Grinch");
        EXPECT_TRUE(Contains(santaRows, *ShownBubble(entry).GetGameObject().Parent())) << "entry " << entry;
    }
    // The row of entry 7 had dots running for Santa Claus: they stopped, and
    // the Grinch's start from this tap.
    EXPECT_FALSE(DotsShown(7));
    ASSERT_TRUE(Engine::RunUntil([] { return DotsShown(7); }, 200));
    EXPECT_NEAR(Engine::Time() - tapped, ConversationCellItem::TYPING_DELAY, kFrame * 1.01);
}

TEST_F(ConversationTest, ARowBoundAgainInPlaceStopsTheDotsOfItsPreviousBubble)
{
    Boot();
    OpenChat(Character(Player::Grinch));
    ASSERT_TRUE(TapOption(1));
    Engine::RunFor(ConversationCellItem::TYPING_DELAY + 0.05);
    ASSERT_TRUE(DotsShown(1));
    auto* row = dynamic_cast<prankcall::ConversationCellView*>(BubbleList().GetCellViewAtDataIndex(1));
    ASSERT_NE(row, nullptr);
    // The item is kept by Ref because the row is about to show another entry, and the check must
    // follow this object, not whatever entry 1 maps to later.
    const host::Ref<ConversationCellItem> item(row->rowViews.front().Get());

    // Still shown, the row takes the greeting.
    auto entries = Conversation().Entries();
    // The entries passed in are a copy, since auto drops the reference. Binding the row by hand
    // therefore leaves the controller's own list as it was.
    row->SetData(0, entries, false);
    EXPECT_FALSE(item->IsTyping());
    // ActiveSelf reads the dots' own switch. The player side is hidden now, and a check through
    // the hierarchy could pass just because a parent is off.
    EXPECT_FALSE(item->animTyping->ActiveSelf());
    EXPECT_EQ(item->textBot->Term(), "k_Grinch_bot_0");
    EXPECT_TRUE(item->botMessageView->ActiveSelf());
    EXPECT_FALSE(item->playerMessageView->ActiveSelf());
    // Read from the copy given to SetData, because the list itself was not reloaded.
    EXPECT_FLOAT_EQ(entries[0].cellSize, item->textBot->PreferredHeight() + 25);
    // The stopped routine never reaches the row again.
    Engine::RunFor(ConversationCellItem::TYPING_DURATION + 0.5);
    EXPECT_FALSE(item->animTyping->ActiveSelf());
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
        // Cleared just before the answer is due, so calls from earlier rounds cannot add to the
        // counts.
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
    // Starts after the greeting, which answers no question. Integer division pairs the rest: (1 +
    // 1) / 2 and (2 + 1) / 2 are both 1.
    for (int i = 1; i < 39; ++i) {
        const auto& entry = Conversation().Entries()[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.isPlayerMessage, i % 2 == 1) << i;
        EXPECT_EQ(entry.id, (i + 1) / 2) << i;
    }
    EXPECT_EQ(CountOf(TraceOf("sound"), "track Sounds/SendMessage"), 19U);
    // Nineteen, not twenty, although there are twenty bot bubbles: the greeting appears without
    // this sound.
    EXPECT_EQ(CountOf(TraceOf("sound"), "track Sounds/GetMessage"), 19U);
}

} // namespace

} // namespace screens_test
