/*
 * Exercises the screen registry together with the popups it owns: lost internet, small loading and
 * random message. Connectivity events enter through the hub, popups are pushed on the shared
 * PopupStackRegistry, and back presses reach both the registry and the screens. Most popup tests
 * walk one life cycle, animating in, visible, animating out, destroyed, and repeat a request at
 * each stage. Requests made during an animation are dropped and not queued, so the tests settle
 * between steps wherever a request has to count.
 */
#include "src/ui/SimpleViewController.h"
#include "host/engine/Log.h"
#include "host/ui/BackKey.h"
#include "src/bridge/NetworkStateEvent.h"
#include "tests/src/ui/UiTestSupport.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using host::BackKey;
using host::Engine;
using host::GameObject;
using host::PopupCatalogue;
using host::Ref;
using host::UIPopup;
using prankcall::PopupStackRegistry;
using testing::ElementsAre;
using ui_test::FakeRandomPopup;
using ui_test::UiTest;

// Registers the three popups the controller fetches by name. The first two are built not to hide
// on the back key, while the random one keeps the template's default and does.
class SimpleViewControllerTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        PopupCatalogue::Register("LostInternetPopup", ui_test::PopupTemplate("LostInternetPopup", false));
        PopupCatalogue::Register("MiniLoadingPopup", ui_test::PopupTemplate("MiniLoadingPopup", false));
        PopupCatalogue::Register("RandomNotification", [](GameObject* parent) -> GameObject& {
            GameObject& root = ui_test::PopupTemplate("RandomNotification")(parent);
            // The component sits on a child and not on the popup's root, so the controller has to
            // search the children to find it.
            GameObject::Create("content", &root).AddComponent<FakeRandomPopup>();
            return root;
        });
    }

    // Callers check the popup right after this returns, with no frame in between, so the message
    // must be handled during Publish.
    void Network(bool available)
    {
        prankcall::NetworkStateEvent message { Ref<host::Object> {} };
        message.isAvailable = available;
        hub->Publish(message);
    }

    static std::size_t ShownCount() { return PopupCatalogue::ShownPopups().size(); }
};

TEST_F(SimpleViewControllerTest, ViewsAreFoundByIdAndALaterRegistrationReplaces)
{
    auto& first = MakeScreen("SelectGunView");
    auto& second = MakeScreen("Other");
    EXPECT_EQ(controller->GetView("SelectGunView"), &first);
    controller->ViewRegister("SelectGunView", second);
    EXPECT_EQ(controller->GetView("SelectGunView"), &second);
    EXPECT_EQ(controller->GetView<ui_test::TestScreen>("SelectGunView"), &second);
    EXPECT_EQ(controller->GetView("NoSuchView"), nullptr);
    EXPECT_EQ(controller->OpenView("NoSuchView"), nullptr);
    EXPECT_EQ(controller->HideCurrentView(true), nullptr) << "no view has finished showing yet";
}

TEST_F(SimpleViewControllerTest, TheMustExistFormsNameTheScreenThatIsMissingOrLacksItsController)
{
    auto& screen = MakeScreen("SelectGunView");
    EXPECT_EQ(&controller->RequireView("SelectGunView"), &screen);
    EXPECT_EQ(&controller->RequireController<ui_test::TestScreen>("SelectGunView"), &screen);
    auto& gone = MakeScreen("CallEndedView");
    // Destruction takes effect at the end of a frame, hence the Step. The name was registered
    // once, yet a dead screen must be reported exactly like one that never was.
    Engine::Destroy(gone.GetGameObject());
    Engine::Step();
    struct Case {
        const char* what;
        std::string name;
        std::function<void(const std::string&)> fetch;
        std::string message;
    };
    const auto view = [this](const std::string& name) { (void)controller->RequireView(name); };
    const std::vector<Case> cases {
        { "never registered", "MessageView", view, "the screen \"MessageView\" is not registered" },
        { "destroyed", "CallEndedView", view, "the screen \"CallEndedView\" is not registered" },
        { "without the controller", "SelectGunView",
            [this](const std::string& name) { (void)controller->RequireController<FakeRandomPopup>(name); },
            "the screen \"SelectGunView\" has no controller of its kind" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.fetch(c.name);
            // Reached only if the fetch returned normally; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "nothing thrown";
        } catch (const prankcall::MissingViewError& error) {
            EXPECT_EQ(error.ViewName(), c.name);
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST_F(SimpleViewControllerTest, OpenViewShowsAndRemembersTheNames)
{
    auto& home = MakeScreen("SelectModeView");
    auto& list = MakeScreen("SelectGunView");
    EXPECT_EQ(controller->OpenView("SelectModeView"), &home);
    EXPECT_TRUE(home.IsShowing());
    EXPECT_EQ(controller->OpenView("SelectGunView"), &list);
    // The names change at the call itself, while CurrentView() changes only when a show finishes,
    // which is why it is checked after Settle().
    EXPECT_EQ(controller->LastViewName(), "SelectModeView");
    EXPECT_EQ(controller->CurrentViewName(), "SelectGunView");
    EXPECT_TRUE(host::Log::Contains("_lastViewName SelectModeView"));
    EXPECT_TRUE(host::Log::Contains("_currentViewName SelectGunView"));

    Settle();
    EXPECT_EQ(controller->CurrentView(), &list) << "the view that finished showing last";
    EXPECT_EQ(controller->HideCurrentView(true), &list);
    EXPECT_TRUE(list.IsHidden());
}

TEST_F(SimpleViewControllerTest, TheLostInternetPopupFollowsTheConnectivityMessages)
{
    Network(false);
    Ref<UIPopup> first = controller->NetworkLostPopup();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->PopupName(), "LostInternetPopup");
    EXPECT_EQ(first->_customSortingOrder, 3377);
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 1);

    Network(false);
    // Three frames at 60 per second are 0.05 s of a 0.25 s animation, so the popup is still coming
    // in when the next messages arrive.
    Engine::StepFrames(3);
    ASSERT_TRUE(first->IsShowing());
    Network(false);
    Network(true);
    EXPECT_EQ(controller->NetworkLostPopup(), first) << "one popup, still animating in";
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 1);
    Settle();
    EXPECT_TRUE(first->IsVisible()) << "the online message while it animated in left it up";

    Network(false);
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 1);
    // The popup is fully visible now, so the same online message that was ignored during the show
    // starts the hide.
    Network(true);
    EXPECT_TRUE(first->IsHiding());
    // This message is dropped, not remembered: after the hide ends no popup is left, and it takes
    // another offline message to bring one up.
    Network(false);
    EXPECT_EQ(controller->NetworkLostPopup(), first) << "nothing new while it animates out";
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 1);
    Settle();
    EXPECT_FALSE(first) << "closed and gone";
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 0);

    Network(false);
    ASSERT_TRUE(controller->NetworkLostPopup());
    EXPECT_TRUE(controller->NetworkLostPopup()->IsShowing()) << "a fresh popup";
    EXPECT_EQ(ShownCount(), 1U);
}

TEST_F(SimpleViewControllerTest, AnOfflineMessageAsThePopupFinishesHidingShowsItAgain)
{
    Network(false);
    Settle();
    Ref<UIPopup> old = controller->NetworkLostPopup();
    Network(true);
    // The listener runs at the moment the hide ends, before the popup is marked for destruction,
    // so the same object can still be pushed again. The next test sends its message slightly
    // later, when that is no longer possible.
    old->onHideFinished.AddListener([this] { Network(false); });
    Settle();
    EXPECT_EQ(controller->NetworkLostPopup(), old) << "still hidden and live: pushed again";
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->IsVisible());
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 1);
}

TEST_F(SimpleViewControllerTest, AnOfflineMessageAfterThePopupWasDoomedFetchesAFreshOne)
{
    Network(false);
    Settle();
    Ref<UIPopup> old = controller->NetworkLostPopup();
    Network(true);
    // Runs after the UI's step in every frame: in the frame the popup hid,
    // it is already marked for destruction at the end of that frame.
    bool sent = false;
    Engine::AddFrameHook(host::FramePhase::Regular, [&] {
        // Testing `old` first keeps the hook from dereferencing a popup that is already destroyed,
        // and `sent` limits it to one message.
        if (!sent && old && old->GetGameObject().IsDestroyRequested()) {
            sent = true;
            Network(false);
        }
    });
    Settle();
    ASSERT_TRUE(sent);
    // A second wait is needed because hiding the old popup and showing the new one take 0.25 s
    // each, which together use up the whole 0.5 s of one Settle().
    Settle();
    ASSERT_TRUE(controller->NetworkLostPopup());
    EXPECT_FALSE(old);
    EXPECT_TRUE(controller->NetworkLostPopup()->IsVisible());
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 1);
}

TEST_F(SimpleViewControllerTest, TheSmallLoadingPopupShowsOnceAndHidesOnlyWhenFullyShown)
{
    controller->ShowMiniLoading();
    Ref<UIPopup> loading = controller->MiniLoadingPopup();
    ASSERT_TRUE(loading);
    // One above the lost-internet popup's 3377, and well above the random popup's 3276.
    EXPECT_EQ(loading->_customSortingOrder, 3378);
    controller->ShowMiniLoading();
    Engine::StepFrames(3);
    controller->ShowMiniLoading();
    // Asked during the show, so it is lost; the popup stays up until hidden again once fully
    // visible.
    controller->HideMiniLoading();
    EXPECT_EQ(PopupStackRegistry::CurrentActive(), 1);
    Settle();
    EXPECT_TRUE(loading->IsVisible()) << "the hide asked while it animated in did nothing";

    controller->HideMiniLoading();
    EXPECT_TRUE(loading->IsHiding());
    controller->ShowMiniLoading();
    EXPECT_EQ(controller->MiniLoadingPopup(), loading) << "ignored while it hides";
    Settle();
    controller->ShowMiniLoading();
    EXPECT_NE(controller->MiniLoadingPopup(), loading);
    // The comparison above would also hold for an empty reference, so this line proves that a new
    // popup really exists.
    EXPECT_TRUE(controller->MiniLoadingPopup());
}

// What the screens of a call and the chat do as they show.
TEST_F(SimpleViewControllerTest, StoppingTheRandomTimerDisarmsItAndHidesItsPopup)
{
    prankcall::GameSingleton& root = prankcall::GameSingleton::Instance();
    controller->ShowRandomMessagePopup(1);
    Ref<UIPopup> random = controller->RandomMessagePopup();
    ASSERT_TRUE(random);
    // The popup must be fully visible before StopRandomMessage, since a hide requested while it
    // animates in is ignored.
    Settle();
    root._isShowRandomMessageActive = true;

    controller->StopRandomMessage();
    EXPECT_FALSE(root._isShowRandomMessageActive);
    EXPECT_FALSE(root.IsWaitingRandomMessage());
    EXPECT_TRUE(random->IsHiding());

    // Lets the popup close, so the second stop runs with only the flag to clear.
    Settle();
    root._isShowRandomMessageActive = true;
    controller->StopRandomMessage();
    EXPECT_FALSE(root._isShowRandomMessageActive) << "without a popup up, the timer still stops";
}

TEST_F(SimpleViewControllerTest, OneRandomPopupAtATimeWhateverTheSmallLoadingPopupDoes)
{
    controller->ShowRandomMessagePopup(1);
    Ref<UIPopup> random = controller->RandomMessagePopup();
    ASSERT_TRUE(random);
    auto* content = random->GetGameObject().GetComponentInChildren<FakeRandomPopup>(true);
    EXPECT_THAT(content->inits, ElementsAre(1));
    EXPECT_EQ(random->_customSortingOrder, 3276);

    controller->ShowMiniLoading();
    // The refused call must not reach the popup on screen either: its component keeps the single
    // Init(1) and never sees 0.
    controller->ShowRandomMessagePopup(0);
    Engine::StepFrames(3);
    controller->HideRandomMessagePopup();
    Settle();
    EXPECT_TRUE(random->IsVisible()) << "the hide asked while it animated in did nothing";
    controller->HideMiniLoading();
    controller->ShowRandomMessagePopup(0);
    EXPECT_THAT(content->inits, ElementsAre(1));

    controller->HideRandomMessagePopup();
    EXPECT_TRUE(random->IsHiding());
    controller->ShowRandomMessagePopup(0);
    EXPECT_EQ(controller->RandomMessagePopup(), random) << "ignored while it hides";
    Settle();

    controller->ShowRandomMessagePopup(0);
    ASSERT_TRUE(controller->RandomMessagePopup());
    // Searched for again because `content` belonged to the closed popup. The new component has
    // seen just its own Init(0), so none of the refused calls was replayed.
    auto* fresh = controller->RandomMessagePopup()->GetGameObject().GetComponentInChildren<FakeRandomPopup>(true);
    EXPECT_THAT(fresh->inits, ElementsAre(0));
}

TEST_F(SimpleViewControllerTest, ABackPressOverAFullyShownScreenHidesOnlyThePopup)
{
    auto& screen = MakeScreen("SelectGunView");
    ShowFully(screen);
    auto popup = Push("A");
    Settle();
    // Clears the setup's messages so that the count of three below covers this press alone.
    host::Log::Clear();

    BackKey::Press();
    EXPECT_TRUE(popup->IsHiding());
    EXPECT_TRUE(screen.IsVisible());
    // The screen hears the press even with a popup on top; what holds it back is CanBack()
    // returning false.
    EXPECT_EQ(screen.pressesHeard, 1);
    EXPECT_EQ(screen.pressesActedOn, 0) << "the press that starts closing the popup is not the screen's";
    EXPECT_EQ(host::Log::Count(host::LogLevel::Info), 3U);
    EXPECT_TRUE(host::Log::Contains("Has popupppppppp"));

    Settle();
    BackKey::Press();
    EXPECT_EQ(screen.pressesActedOn, 1);
    EXPECT_TRUE(host::Log::Contains("On Back!"));
}

TEST_F(SimpleViewControllerTest, APopupThatBlocksTheFrameworksBackButtonStillClosesOnTheBackKey)
{
    auto& screen = MakeScreen("SelectGunView");
    ShowFully(screen);
    // Fetched and pushed by hand because Push() would put the popup on the stack before the flag
    // could be set.
    auto popup = PopupCatalogue::Get("A");
    popup->blockBackButton = true;
    PopupStackRegistry::AddPopupToStack(
        popup, prankcall::KeepCurrent {}, PopupStackRegistry::BASE_ORDER_POPUP, PopupStackRegistry::STACK_NONE);
    Settle();
    ASSERT_FALSE(BackKey::IsBackButtonEnabled());

    BackKey::Press();
    EXPECT_TRUE(popup->IsHiding()) << "the registry hears presses while the back button is disabled";
    EXPECT_EQ(screen.pressesHeard, 1);
    EXPECT_EQ(screen.pressesActedOn, 0);
    Settle();
    EXPECT_TRUE(BackKey::IsBackButtonEnabled());
    BackKey::Press();
    EXPECT_EQ(screen.pressesActedOn, 1);
}

TEST_F(SimpleViewControllerTest, ABackPressOverAPopupThatRefusesItDoesNothing)
{
    auto& screen = MakeScreen("SelectGunView");
    ShowFully(screen);
    // This template is built with hide-on-back off. The popup ignores the press, but being up it
    // still keeps the screen from acting on it.
    auto sticky = Push("Sticky");
    Settle();
    BackKey::Press();
    Settle();
    EXPECT_TRUE(sticky->IsVisible());
    EXPECT_EQ(screen.pressesActedOn, 0);
}

TEST_F(SimpleViewControllerTest, APopupMissingFromTheCatalogueShowsNothing)
{
    // The reset empties the popup catalogue along with the service registrations, so the hub is
    // registered anew before a new controller is built, in the same order as in SetUp.
    host::ProcessState::ResetAll();
    hub = std::make_shared<host::MessageHub>();
    prankcall::ServiceLocator::Instance().Register<host::IMessageHub>(hub);
    controller = std::make_shared<prankcall::SimpleViewController>();

    controller->ShowMiniLoading();
    controller->ShowRandomMessagePopup(1);
    EXPECT_FALSE(controller->MiniLoadingPopup());
    EXPECT_FALSE(PopupStackRegistry::HasPopupBeingShown());
    EXPECT_TRUE(host::Log::Contains("Popup 'MiniLoadingPopup' is not in the popup catalogue"));
    EXPECT_TRUE(host::Log::Contains("Popup 'RandomNotification' is not in the popup catalogue"));
}

TEST_F(SimpleViewControllerTest, ARandomPopupWithoutItsComponentIsAnError)
{
    // Replaces the fixture's template with one that has no content child. The error has to come
    // before the popup is pushed, or a popup without its component would stay on the stack.
    PopupCatalogue::Register("RandomNotification", ui_test::PopupTemplate("RandomNotification"));
    EXPECT_THROW(controller->ShowRandomMessagePopup(1), std::logic_error);
    EXPECT_FALSE(PopupStackRegistry::HasPopupBeingShown());
}

TEST_F(SimpleViewControllerTest, BackFromCallShowsTheCachedView)
{
    auto& list = MakeScreen("SelectGunView");
    // Nothing is cached yet, so this first call only has to return without failing.
    controller->BackFromCall();
    controller->CacheLastViewOfCall(&list);
    controller->BackFromCall();
    EXPECT_TRUE(list.IsShowing());
}

} // namespace
