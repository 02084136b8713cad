/*
 * Exercises the rules that screens share: when they may go back, how they hear the back key, what
 * they announce on becoming visible, and how they report themselves as current and last view.
 * Tests build small screens, move them through hidden, showing, visible and hiding by stepping or
 * settling the engine, and then read the controller, the log and the recorded bridge actions. A
 * finished show updates the current view, while the start of a hide updates the last view's name.
 */
#include "src/ui/BaseCustomUIView.h"
#include "host/engine/Log.h"
#include "host/ui/BackKey.h"
#include "src/bridge/NetworkStateEvent.h"
#include "tests/src/ui/UiTestSupport.h"

#include <gmock/gmock.h>

namespace {

using host::BackKey;
using host::Engine;
using host::GameObject;
using host::VisibilityState;
using prankcall::PopupStackRegistry;
using testing::ElementsAre;
using testing::IsEmpty;
using ui_test::TestScreen;
using ui_test::UiTest;

class BaseCustomUIViewTest : public UiTest { };

TEST_F(BaseCustomUIViewTest, OnlyAFullyVisibleScreenMayGoBack)
{
    auto& screen = MakeScreen("SelectGunView");
    struct Case {
        VisibilityState state;
        bool canBack;
    };
    // The order of the cases matters: one screen walks through its whole life, and each state is
    // reached from the one before it. Two frames after Show or Hide it is still on the way; Settle
    // lets it finish.
    for (const Case& c : { Case { VisibilityState::Hidden, false }, Case { VisibilityState::Showing, false },
             Case { VisibilityState::Visible, true }, Case { VisibilityState::Hiding, false } }) {
        if (c.state == VisibilityState::Showing) {
            screen.Show();
            Engine::StepFrames(2);
        } else if (c.state == VisibilityState::Visible) {
            Settle();
        } else if (c.state == VisibilityState::Hiding) {
            screen.Hide();
            Engine::StepFrames(2);
        }
        ASSERT_EQ(screen.State(), c.state);
        // Cleared so that the logged state can come only from the CanBack call below, not from an
        // earlier case.
        host::Log::Clear();
        EXPECT_EQ(screen.CanBack(), c.canBack) << host::ToString(c.state);
        EXPECT_TRUE(host::Log::Contains(std::string("SelectGunView Can Back ") + host::ToString(c.state)));
    }
}

TEST_F(BaseCustomUIViewTest, EveryScreenRefusesBackWhileAStackedPopupIsCounted)
{
    auto& home = MakeScreen("SelectModeView");
    auto& list = MakeScreen("SelectGunView");
    ShowFully(home);
    auto popup = Push("A");
    host::Log::Clear();
    // The home screen is fully visible and would otherwise be allowed to go back, so the refusal
    // comes from the popup. The list is hidden and is refused too.
    EXPECT_FALSE(home.CanBack());
    EXPECT_FALSE(list.CanBack());
    EXPECT_TRUE(host::Log::Contains("Has popupppppppp"));
    popup->Hide();
    // The popup stays counted until its hide has finished, so the screen is asked again only after
    // settling.
    Settle();
    EXPECT_TRUE(home.CanBack());
}

TEST_F(BaseCustomUIViewTest, EveryScreenHearsEveryPressFromItsCreation)
{
    auto& hidden = MakeScreen("Hidden");
    auto& shown = MakeScreen("Shown");
    ShowFully(shown);
    BackKey::SetBackButtonEnabled(false);
    BackKey::Press();
    // Hearing and acting are separate: the hidden screen receives the press, but only a screen
    // that may go back acts on it.
    EXPECT_EQ(hidden.pressesHeard, 1) << "also while the framework's back button is disabled";
    EXPECT_EQ(hidden.pressesActedOn, 0);
    EXPECT_EQ(shown.pressesActedOn, 1);

    Engine::Destroy(hidden.GetGameObject());
    // The step completes the destruction, so the second press meets a screen that is really gone.
    Engine::Step();
    BackKey::Press();
    EXPECT_EQ(shown.pressesHeard, 2) << "a destroyed screen is disconnected, the others still hear";
}

TEST_F(BaseCustomUIViewTest, AScreenBecomingVisibleOfflineAnnouncesItAndRequestsNoInterstitial)
{
    // Registered beforehand because going offline makes the registry fetch this popup by name.
    host::PopupCatalogue::Register("LostInternetPopup", ui_test::PopupTemplate("LostInternetPopup", false));
    std::vector<bool> received;
    std::vector<const host::Object*> senders;
    auto token = hub->Subscribe<prankcall::NetworkStateEvent>([&](const prankcall::NetworkStateEvent& message) {
        received.push_back(message.isAvailable);
        senders.push_back(message.Sender().Get());
    });
    auto& screen = MakeScreen("BackgroundView");
    screen.showAds = true;
    bridge->answers["IsOnline"] = false;
    // An interstitial is ready and the screen wants one, so its absence below can be due only to
    // being offline.
    bridge->answers["IsInterAdsAvailable"] = true;

    ShowFully(screen);
    EXPECT_THAT(received, ElementsAre(false));
    EXPECT_THAT(senders, ElementsAre(&screen));
    EXPECT_EQ(controller->CurrentView(), &screen) << "it still became the current view";
    EXPECT_THAT(bridge->Actions(), IsEmpty()) << "no eligibility event, no interstitial";
    ASSERT_TRUE(controller->NetworkLostPopup()) << "the registry answered with the lost-internet popup";
    EXPECT_TRUE(PopupStackRegistry::HasPopupBeingShown());
}

TEST_F(BaseCustomUIViewTest, AScreenBecomingVisibleOnlineShowsItsInterstitialUnlessSwitchedOff)
{
    bridge->answers["IsInterAdsAvailable"] = true;
    auto& quiet = MakeScreen("SelectModeView");
    ShowFully(quiet);
    // An interstitial is available here too, but this screen has not asked for ads, so becoming
    // visible performs no bridge action.
    EXPECT_THAT(bridge->Actions(), IsEmpty());

    auto& advertising = MakeScreen("BackgroundView");
    advertising.showAds = true;
    advertising.adsCode = 1991;
    ShowFully(advertising);
    // The eligibility event comes before the request, and the request carries the screen's own
    // code, 1991, instead of the default 9999.
    EXPECT_THAT(bridge->Actions(), ElementsAre("LogEvent(af_inters_ad_eligible, {})", "ShowInterAds(1991)"));
}

TEST_F(BaseCustomUIViewTest, TheDefaultsOfTheAdvertisingScreen)
{
    auto& object = GameObject::Create("Plain");
    auto& plain = object.AddComponent<prankcall::CustomViewShowAds>();
    EXPECT_EQ(plain.ViewId(), "");
    EXPECT_TRUE(plain.IsShowAdsOnVisible());
    EXPECT_EQ(plain.InterAdsCode(), 9999);
}

TEST_F(BaseCustomUIViewTest, LastViewNameIsTheScreenThatStartedHidingLastEvenInstantly)
{
    auto& home = MakeScreen("SelectModeView");
    auto& list = MakeScreen("SelectGunView");
    ShowFully(home);
    ShowFully(list);
    home.HideInstant();
    // Read without a step: even an instant hide reports the name straight away.
    EXPECT_EQ(controller->LastViewName(), "SelectModeView");
    list.Hide();
    EXPECT_EQ(controller->LastViewName(), "SelectGunView") << "set when the hide starts";

    auto& object = GameObject::Create("Unnamed");
    auto& unnamed = object.AddComponent<prankcall::CustomViewShowAds>();
    Engine::Step();
    ShowFully(unnamed);
    unnamed.HideInstant();
    // An unnamed screen also overwrites the name, so the earlier SelectGunView is replaced by an
    // empty string and does not linger.
    EXPECT_EQ(controller->LastViewName(), "");
}

TEST_F(BaseCustomUIViewTest, TheCurrentViewMovesOnEachFinishedShow)
{
    auto& home = MakeScreen("SelectModeView");
    auto& list = MakeScreen("SelectGunView");
    home.Show();
    // Two frames leave the show unfinished, which is the moment at which a premature update would
    // be noticed.
    Engine::StepFrames(2);
    EXPECT_EQ(controller->CurrentView(), nullptr) << "not before the show finished";
    Settle();
    ShowFully(list);
    EXPECT_EQ(controller->CurrentView(), &list);
    // The home screen was never hidden here; the list finishing its show is enough to make it the
    // last view.
    EXPECT_EQ(controller->LastView(), &home);
}

TEST_F(BaseCustomUIViewTest, AScreenStretchesOverItsParentWhenItStarts)
{
    auto& canvas = GameObject::Create("MainCanvas");
    auto& object = GameObject::Create("Screen", &canvas);
    // Deliberately off the expected values, so the checks below prove that starting the screen
    // overwrites the layout.
    object.Rect().anchorMin = { 0.2F, 0.3F };
    object.Rect().sizeDelta = { 40.0F, 50.0F };
    object.AddComponent<TestScreen>();
    Engine::Step();
    const host::RectTransform& rect = object.Rect();
    // Anchors at opposite corners with no extra size and no offset make the screen exactly as
    // large as its parent, whatever size that is.
    EXPECT_EQ(rect.anchorMin, (host::Vector2 { 0, 0 }));
    EXPECT_EQ(rect.anchorMax, (host::Vector2 { 1, 1 }));
    EXPECT_EQ(rect.pivot, (host::Vector2 { 0.5F, 0.5F }));
    EXPECT_EQ(rect.sizeDelta, (host::Vector2 { 0, 0 }));
    EXPECT_EQ(rect.anchoredPosition, (host::Vector2 { 0, 0 }));
}

} // namespace
