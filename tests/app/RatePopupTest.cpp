/*
 * Opens the rating popup in a running app, taps its stars and buttons, and checks the outcome in
 * the trace, on the star objects and in the popup's thanks object. Each test calls Start first,
 * because Open takes the popup from the catalogue and pushes it on the popup stack. App time
 * passes only through the engine's RunFor, so the gaps between taps and counts decide which
 * delayed effects a test sees. Trace lines are counted by the text they contain, and a count of
 * zero is as much a result as a count of one.
 */
#include "tests/app/CallTestSupport.h"

#include "host/engine/Log.h"
#include "host/messaging/MessageBroker.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/AdsHelper.h"
#include "src/ui/OpenRatepopupEvent.h"
#include "src/ui/PopupStackRegistry.h"
#include "src/ui/RatePopup.h"
#include "tests/support/BrokerSpy.h"

#include <gmock/gmock.h>

// The rating popup as the settings popup opens it: fetched, pushed, tapped.
namespace {

class RatePopupTest : public app_test::CallTest {
protected:
    // Pushed as its openers push it, then its show has begun.
    static host::UIPopup& Open()
    {
        auto popup = host::PopupCatalogue::Get("RatePopup");
        prankcall::PopupStackRegistry::AddPopupToStack(popup, prankcall::KeepCurrent {},
            prankcall::PopupStackRegistry::BASE_ORDER_POPUP, prankcall::PopupStackRegistry::STACK_NONE);
        host::Engine::RunFor(0.5);
        return *popup;
    }
    static bool ThanksShown(host::UIPopup& popup)
    {
        return popup.GetGameObject().FindDeep("showThankyou")->ActiveSelf();
    }
    static int LitStars(host::UIPopup& popup)
    {
        int lit = 0;
        for (int i = 0; i < 5; ++i) {
            // The stars are star0 to star4, and a star is lit when its starObject child is active
            // by its own flag. This gives how many are lit, not which ones, so a gap between lit
            // stars would go unnoticed.
            lit += popup.GetGameObject().FindDeep("star" + std::to_string(i))->Find("starObject")->ActiveSelf() ? 1 : 0;
        }
        return lit;
    }
};

TEST_F(RatePopupTest, ConfirmingTheFourStarsItOpensWithReportsThreeAndThanks)
{
    Start();
    // The spy is set up before Open, because the event it counts is sent while the popup opens.
    testing_support::BrokerSpy<prankcall::OpenRatepopupEvent> opened;
    host::UIPopup& popup = Open();
    EXPECT_EQ(opened.received.size(), 1U);
    EXPECT_EQ(LitStars(popup), 4);
    ASSERT_TRUE(Tap("RatePopup", "confirmButton"));
    // The report carries the star's index from 0, not the number of lit stars: four lit stars are
    // indexes 0 to 3, so the event says 3.
    EXPECT_EQ(Count("analytics rate_game {\"star\":\"3\"}"), 1);
    EXPECT_TRUE(ThanksShown(popup));
    EXPECT_EQ(Count("OpenRatePopup"), 0);
    // The popup closes itself some time after the confirm. It is still up after 1.7 s and gone
    // after 1.7 + 0.5 = 2.2 s, so a change to that delay has to stay between the two.
    host::Engine::RunFor(1.7);
    EXPECT_EQ(Count("popup RatePopup hidden"), 0);
    host::Engine::RunFor(0.5);
    EXPECT_EQ(Count("popup RatePopup hidden"), 1);
}

TEST_F(RatePopupTest, FiveStarsGoToTheStoresDialogAndThePopupClosesLater)
{
    Start();
    host::UIPopup& popup = Open();
    ASSERT_TRUE(Tap("RatePopup", "star4"));
    EXPECT_EQ(LitStars(popup), 5);
    ASSERT_TRUE(Tap("RatePopup", "confirmButton"));
    EXPECT_EQ(Count("analytics rate_game {\"star\":\"4\"}"), 1);
    EXPECT_EQ(Count("bridge OpenRatePopup()"), 1);
    EXPECT_EQ(Count("log info: alooo"), 1);
    // Only the pick below five brings up the thanks; with five stars the bridge call takes its
    // place, and the delayed close comes in both cases.
    EXPECT_FALSE(ThanksShown(popup));
    host::Engine::RunFor(2.2);
    EXPECT_EQ(Count("popup RatePopup hidden"), 1);
}

TEST_F(RatePopupTest, TheStarsLightUpToThePick)
{
    Start();
    host::UIPopup& popup = Open();
    // The picks go up and then down again. Going from star 4 to star 1 has to put out three of the
    // five lit stars, which a popup that only ever lights stars would fail.
    for (int star : { 0, 2, 4, 1 }) {
        ASSERT_TRUE(Tap("RatePopup", "star" + std::to_string(star)));
        EXPECT_EQ(LitStars(popup), star + 1);
        EXPECT_EQ(popup.GetGameObject().GetComponent<prankcall::RatePopup>()->Star(), star);
    }
}

TEST_F(RatePopupTest, TheCloseButtonReportsNothing)
{
    Start();
    Open();
    ASSERT_TRUE(Tap("RatePopup", "closeButton"));
    host::Engine::RunFor(1);
    EXPECT_EQ(Count("analytics rate_game"), 0);
    EXPECT_EQ(Count("popup RatePopup hidden"), 1);
}

TEST_F(RatePopupTest, ConfirmingTwiceReportsTwiceAndTheFirstCloseEndsIt)
{
    Start();
    Open();
    ASSERT_TRUE(Tap("RatePopup", "confirmButton"));
    host::Engine::RunFor(0.5);
    ASSERT_TRUE(Tap("RatePopup", "confirmButton"));
    EXPECT_EQ(Count("analytics rate_game"), 2);
    // This is 2.1 s after the first confirm but only 1.6 s after the second. The popup is still up
    // 1.7 s after a confirm, so the close seen here belongs to the first one.
    host::Engine::RunFor(1.6);
    EXPECT_EQ(Count("popup RatePopup hidden"), 1);
    // The second close comes after the popup has gone: it touches nothing.
    host::Engine::RunFor(2);
    EXPECT_EQ(Count("popup RatePopup hidden"), 1);
    EXPECT_EQ(Count("log error"), 0);
}

TEST_F(RatePopupTest, APopupClosedBeforeItsConfirmsCloseLeavesNothingBehind)
{
    Start();
    Open();
    ASSERT_TRUE(Tap("RatePopup", "confirmButton"));
    // No app time passes between the two taps, so the popup is closed by hand while the close of
    // the confirm is still pending. The 3 s that follow run well past that delay.
    ASSERT_TRUE(Tap("RatePopup", "closeButton"));
    host::Engine::RunFor(3);
    EXPECT_EQ(Count("popup RatePopup hidden"), 1);
    EXPECT_EQ(PopupUp("RatePopup"), nullptr);
}

TEST_F(RatePopupTest, WhileUpTheRectangleAdReplacesTheBannersAndOutsideTheCallEndedScreenClosingTouchesNoAd)
{
    Start();
    Open();
    EXPECT_EQ(Count("bridge HideFreeMrec()"), 1);
    EXPECT_EQ(Count("log info: Show Rect Ads"), 1);
    // Counting starts afresh here. HideFreeMrec was counted once above and contains FreeMrec, so
    // the zero below holds only for lines written after this point.
    Mark();
    ASSERT_TRUE(Tap("RatePopup", "closeButton"));
    host::Engine::RunFor(1);
    EXPECT_EQ(Count("Show Banner"), 0);
    EXPECT_EQ(Count("Hide All Banner"), 0);
    EXPECT_EQ(Count("RectAd"), 0);
    EXPECT_EQ(Count("FreeMrec"), 0);
}

} // namespace
