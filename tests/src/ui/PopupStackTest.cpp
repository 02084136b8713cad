/*
 * Drives PopupStackRegistry through pushes, back presses and hides, checking the stack's contents,
 * the drawing orders and the count of popups being shown. A popup goes through two moments when it
 * closes: it leaves its stack when the hide starts and is uncounted when the hide ends, so many
 * tests look once right after the call and again after Settle(). The tests share the registry's
 * static state and mostly use the stack named "None", the one StackNames() is compared with. A Ref
 * tests false once its popup is destroyed, which several checks rely on.
 */
#include "host/ui/BackKey.h"
#include "src/ui/PopupStackRegistry.h"
#include "tests/src/ui/UiTestSupport.h"

#include <gmock/gmock.h>

namespace {

using host::BackKey;
using host::Engine;
using host::Ref;
using host::UIPopup;
using prankcall::PopupStackRegistry;
using testing::ElementsAre;
using ui_test::UiTest;

class PopupStackTest : public UiTest { };

TEST_F(PopupStackTest, PushesDrawAboveTheBaseInOrderAndABackPressHidesOnlyTheTop)
{
    auto a = Push("A");
    auto b = Push("B");
    auto c = Push("C");
    // The order is the base plus the entries already on the stack plus one. With base 3276, A gets
    // 3276 + 0 + 1 = 3277, B 3278 and C 3279.
    EXPECT_EQ(a->_customSortingOrder, 3277);
    EXPECT_EQ(b->_customSortingOrder, 3278);
    EXPECT_EQ(c->_customSortingOrder, 3279);
    Settle();
    for (const auto& popup : { a, b, c }) {
        EXPECT_TRUE(popup->IsVisible()) << popup->PopupName();
        EXPECT_EQ(popup->SortingOrder(), popup->_customSortingOrder) << "the delayed sorting step applied it";
    }
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 3);

    BackKey::Press();
    EXPECT_TRUE(c->IsHiding());
    EXPECT_THAT(StackNames(), ElementsAre("A", "B"));
    Settle();
    EXPECT_FALSE(c) << "the hidden popup destroyed itself";
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 2);
}

TEST_F(PopupStackTest, APopupClosingItselfSwapsTheLastEntryIntoItsPlace)
{
    auto a = Push("A");
    auto b = Push("B");
    auto c = Push("C");
    auto d = Push("D");
    Settle();

    b->Hide();
    // Removal moves the last entry into the gap instead of shifting the rest: taking B out of A,
    // B, C, D puts D at index 1. Stack position and push order can therefore differ from here on.
    EXPECT_THAT(StackNames(), ElementsAre("A", "D", "C"));
    Settle();

    BackKey::Press();
    EXPECT_TRUE(c->IsHiding()) << "C is now on top, although D was pushed later";
    EXPECT_TRUE(d->IsVisible());
    EXPECT_GT(d->SortingOrder(), c->SortingOrder()) << "D still draws higher";
    EXPECT_THAT(StackNames(), ElementsAre("A", "D"));
}

TEST_F(PopupStackTest, OrdersAreFixedAtPushTimeSoANewPushCanShareAnOrder)
{
    auto a = Push("A");
    auto b = Push("B");
    Settle();
    a->Hide();
    auto c = Push("C");
    // Hiding A leaves one entry, so C gets 3276 + 1 + 1 = 3278, the number B already holds. B is
    // not renumbered when A goes.
    EXPECT_EQ(c->_customSortingOrder, 3278);
    EXPECT_EQ(c->_customSortingOrder, b->_customSortingOrder);
}

TEST_F(PopupStackTest, DrawingOrderFollowsTheBaseAndTheEntriesAlreadyOnTheStack)
{
    struct Case {
        int base;
        int alreadyOpen;
        int order;
    };
    // Expected orders again follow base + open entries + 1. With two popups open, a base of 3376
    // gives 3379; with one open, 3377 gives the same 3379.
    for (const Case& c : { Case { PopupStackRegistry::BASE_ORDER_RANDOM_MESSAGE, 0, 3276 },
             Case { PopupStackRegistry::BASE_ORDER_POPUP, 0, 3277 },
             Case { PopupStackRegistry::BASE_ORDER_LOST_INTERNET, 2, 3379 },
             Case { PopupStackRegistry::BASE_ORDER_MINI_LOADING, 1, 3379 } }) {
        for (int i = 0; i < c.alreadyOpen; ++i) {
            Push("A");
        }
        auto popup = host::PopupCatalogue::Get("B");
        PopupStackRegistry::AddPopupToStack(popup, prankcall::KeepCurrent {}, c.base, "None");
        EXPECT_EQ(popup->_customSortingOrder, c.order) << c.base << " over " << c.alreadyOpen;
        // Each case must start from an empty stack, or leftover entries would raise the next
        // order. Settling is needed as well, because the popups stay counted until their hides
        // finish.
        PopupStackRegistry::HideAllPopupOfStack("None");
        Settle();
        ASSERT_FALSE(PopupStackRegistry::HasPopupBeingShown());
    }
}

TEST_F(PopupStackTest, ATopPopupThatRefusesHideOnBackAbsorbsBackPresses)
{
    auto& screen = MakeScreen("Screen");
    ShowFully(screen);
    auto a = Push("A");
    auto sticky = Push("Sticky");
    Settle();

    // Three presses, each settled, show that the refusal does not wear off and that no press slips
    // through to A.
    for (int i = 0; i < 3; ++i) {
        BackKey::Press();
        Settle();
    }
    EXPECT_TRUE(sticky->IsVisible());
    EXPECT_TRUE(a->IsVisible()) << "the popup below stays too";
    EXPECT_THAT(StackNames(), ElementsAre("A", "Sticky"));
    EXPECT_TRUE(PopupStackRegistry::HasPopupBeingShown());
    EXPECT_EQ(screen.pressesHeard, 3);
    EXPECT_EQ(screen.pressesActedOn, 0) << "the screen refuses while popups are counted";

    // Hidden from code (not on the back key), it goes.
    PopupStackRegistry::HideTopPopupOfStack("None");
    EXPECT_TRUE(sticky->IsHiding());
}

TEST_F(PopupStackTest, TheCountFallsWhenTheHideFinishesNotWhenItStarts)
{
    auto a = Push("A");
    EXPECT_TRUE(PopupStackRegistry::HasPopupBeingShown()) << "counted from the push, before it is shown";
    Settle();

    BackKey::Press();
    ASSERT_TRUE(a->IsHiding());
    EXPECT_TRUE(StackNames().empty()) << "it left the stack when its hide started";
    // Five frames is less than the hide takes, so the popup is off the stack yet still counted
    // here.
    Engine::StepFrames(5);
    EXPECT_TRUE(a->IsHiding());
    EXPECT_TRUE(PopupStackRegistry::HasPopupBeingShown());
    // The popup may be destroyed as soon as it is hidden, so the Ref is tested before it is
    // dereferenced.
    ASSERT_TRUE(Engine::RunUntil([&] { return !a || a->IsHidden(); }, 60));
    EXPECT_FALSE(PopupStackRegistry::HasPopupBeingShown());
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 0);
}

TEST_F(PopupStackTest, APopupHiddenByAScreenLeavesAtItsHideStartAndIsUncountedAtItsEnd)
{
    auto a = Push("A");
    auto b = Push("B");
    Settle();

    b->Hide();
    EXPECT_THAT(StackNames(), ElementsAre("A"));
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 2);
    Settle();
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 1);

    // An instant hide runs both moments at once.
    a->HideInstant();
    EXPECT_TRUE(StackNames().empty());
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 0);
}

TEST_F(PopupStackTest, HidePopupOfStackTakesOnlyThatPopupOut)
{
    auto a = Push("A");
    auto b = Push("B");
    auto c = Push("C");
    Settle();

    PopupStackRegistry::HidePopupOfStack(a, "None");
    EXPECT_TRUE(a->IsHiding());
    EXPECT_THAT(StackNames(), ElementsAre("B", "C"));
    EXPECT_TRUE(b->IsVisible());
    EXPECT_TRUE(c->IsVisible());

    // A popup that is not on the stack: nothing happens.
    auto loose = host::PopupCatalogue::Get("D");
    // Neither call may disturb the entries of the stack when the popup was never pushed.
    PopupStackRegistry::HidePopupOfStack(loose, "None");
    PopupStackRegistry::RemovePopupFromStack(loose, "None");
    EXPECT_THAT(StackNames(), ElementsAre("B", "C"));
}

TEST_F(PopupStackTest, OneBackPressClosesTheTopOfEveryStackInCreationOrder)
{
    auto a = Push("A");
    auto other = host::PopupCatalogue::Get("B");
    // The "Other" stack starts empty, so its first entry gets 100 + 0 + 1 = 101, whatever "None"
    // holds.
    PopupStackRegistry::AddPopupToStack(other, prankcall::KeepCurrent {}, 100, "Other");
    auto c = Push("C");
    EXPECT_EQ(other->_customSortingOrder, 101) << "each stack counts its own entries";
    EXPECT_THAT(PopupStackRegistry::allCategory(), ElementsAre("None", "Other"));
    Settle();

    BackKey::Press();
    EXPECT_TRUE(c->IsHiding());
    EXPECT_TRUE(other->IsHiding());
    EXPECT_TRUE(a->IsVisible());
}

TEST_F(PopupStackTest, HideAllEmptiesTheStackTopFirst)
{
    auto a = Push("A");
    auto b = Push("B");
    Settle();
    std::vector<std::string> hideOrder;
    for (const auto& popup : { a, b }) {
        // The name is captured by value because the loop variable ends with each pass; hideOrder
        // is captured by reference, and both hides start before it goes out of scope.
        popup->onHideStarted.AddListener([&hideOrder, name = popup->PopupName()] { hideOrder.push_back(name); });
    }
    PopupStackRegistry::HideAllPopupOfStack("None");
    EXPECT_THAT(hideOrder, ElementsAre("B", "A"));
    EXPECT_TRUE(StackNames().empty());
    // Both calls meet an empty stack and must do nothing.
    PopupStackRegistry::HideAllPopupOfStack("None");
    PopupStackRegistry::HideTopPopupOfStack("None");
    Settle();
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 0);
}

TEST_F(PopupStackTest, HideCurrentHidesTheTopBeforeShowingTheNewPopup)
{
    auto a = Push("A");
    Settle();
    auto b = host::PopupCatalogue::Get("B");
    PopupStackRegistry::AddPopupToStack(b, prankcall::HideCurrent {}, 3276, "None");
    EXPECT_TRUE(a->IsHiding());
    EXPECT_TRUE(b->IsShowing());
    EXPECT_THAT(StackNames(), ElementsAre("B"));
    // A is still counted when the order is worked out: 3276 + 1 + 1 = 3278. Hiding first would
    // have given 3277.
    EXPECT_EQ(b->_customSortingOrder, 3278) << "the order counts the popup it is about to hide";
}

TEST_F(PopupStackTest, AFetchedPopupStartsAtTheOrdinaryOrderAndPushingNothingIsRefused)
{
    auto popup = host::PopupCatalogue::Get("A");
    EXPECT_EQ(popup->_customSortingOrder, 3276);
    EXPECT_THROW(PopupStackRegistry::AddPopupToStack(Ref<UIPopup> {}, prankcall::KeepCurrent {}, 3276, "None"),
        std::invalid_argument);
    EXPECT_FALSE(PopupStackRegistry::HasPopupBeingShown());
}

TEST_F(PopupStackTest, ADestroyedTopPopupIsPassedOverByTheBackKey)
{
    auto a = Push("A");
    auto b = Push("B");
    Settle();
    // Destroying the object directly skips the normal hide. After one step the Ref is false, and
    // the next back press has to find A.
    Engine::Destroy(b->GetGameObject());
    Engine::Step();
    ASSERT_FALSE(b);

    BackKey::Press();
    EXPECT_TRUE(a->IsHiding()) << "the press reaches the live popup below";
}

} // namespace
