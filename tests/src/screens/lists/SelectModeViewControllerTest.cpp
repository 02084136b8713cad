/*
 * Drives the home screen and the character list through a booted program, pressing real buttons
 * and the back key and reading the outcome from the views, the log and the recorded bridge calls.
 * A test boots, acts on the home screen, waits for the list to finish showing where it needs it,
 * then returns. Waiting matters because a mode button released while the home screen is still
 * animating in is ignored. Many checks follow a press with no frame in between, so they also pin
 * down which effects must be immediate.
 */
#include "tests/src/screens/ScreensTestSupport.h"

#include "host/effects/Tween.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/savefile/SaveFile.h"
#include "host/ui/BackKey.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "src/data/SettingController.h"
#include "src/screens/lists/SelectGunUIView.h"
#include "src/screens/lists/SelectModeViewController.h"

#include <gmock/gmock.h>

namespace screens_test {

namespace {

using host::Engine;
using prankcall::SoundType;

class HomeTest : public ScreensTest {
protected:
    // Dereferences the lookups unchecked, so it may be called only after Boot() has built the
    // screens.
    static prankcall::SelectModeViewController& Home()
    {
        return *View("SelectModeView").GetGameObject().GetComponent<prankcall::SelectModeViewController>();
    }

    // The ASSERT leaves only this helper when the view never becomes visible; the calling test
    // carries on, so look at the first failure reported.
    static void RunUntilVisible(const std::string& id)
    {
        ASSERT_TRUE(Engine::RunUntil([&id] { return View(id).IsVisible(); }, 120)) << id;
    }

    // The press is posted so that it arrives inside a running frame, and the single Step runs that
    // frame before the caller checks anything.
    static void PressBack()
    {
        Engine::PostToNextFrame([] { host::BackKey::Press(); });
        Engine::Step();
    }
};

TEST_F(HomeTest, TheLoadingViewHandsOverToTheHomeScreenThroughItsOwnShow)
{
    Boot();
    EXPECT_TRUE(View("SelectModeView").IsVisible());
    EXPECT_EQ(Views()->CurrentView(), &View("SelectModeView"));
    // OpenView logs both names, so their absence proves it was not called. CurrentView() can still
    // be checked, as it follows the view that last finished showing.
    EXPECT_FALSE(host::Log::Contains("_currentViewName")) << "the registry's OpenView is not used";
    EXPECT_FALSE(host::Log::Contains("_lastViewName"));
}

TEST_F(HomeTest, AModeButtonReleasedWhileTheHomeScreenStillShowsDoesNothing)
{
    Boot();
    auto& home = View("SelectModeView");
    // Restarts the show animation; two frames in, the screen is still animating, which is the
    // state under test.
    home.HideInstant();
    home.Show();
    Engine::StepFrames(2);
    ASSERT_TRUE(home.IsShowing());
    // PointerUp still returns true here, so its result does not tell whether the list opened; the
    // hidden list does.
    EXPECT_TRUE(Home().fakeCallVideoButton->PointerUp());
    EXPECT_TRUE(View("SelectGunView").IsHidden());

    RunUntilVisible("SelectModeView");
    for (const SoundType type : { SoundType::FAKEMESSAGE, SoundType::FAKECALLVIDEO }) {
        auto& button = type == SoundType::FAKECALLVIDEO ? Home().fakeCallVideoButton : Home().fakeMessageButton;
        // The finger's release is enough.
        EXPECT_TRUE(button->PointerUp());
        EXPECT_TRUE(home.IsHidden()) << "the home screen goes at once";
        EXPECT_TRUE(View("SelectGunView").IsShowing());
        EXPECT_EQ(List().Data(), Catalogue(type));
        EXPECT_TRUE(host::Log::Contains("Open Select Gun View: " + prankcall::ToString(type)));
        RunUntilVisible("SelectGunView");
        List().backButton->PointerUp();
        RunUntilVisible("SelectModeView");
    }
}

TEST_F(HomeTest, TheHintShowsOnTheFirstVisitOnlyAlsoAfterARestart)
{
    Boot();
    auto* hint = Home().imageTut.Get();
    EXPECT_TRUE(Active(hint));
    // The flag is already set while the hint is up: the first show stores it, and the next show
    // reads it to hide the hint.
    EXPECT_TRUE(prankcall::ServiceLocator::Instance().Resolve<prankcall::SettingController>()->IsShowTutHome());

    Home().fakeMessageButton->PointerUp();
    RunUntilVisible("SelectGunView");
    List().backButton->PointerUp();
    RunUntilVisible("SelectModeView");
    EXPECT_FALSE(Active(hint)) << "the next show of the home screen";

    EndProcess();
    Boot();
    // The hint is looked up again because the pointer taken before EndProcess belongs to the
    // previous launch.
    EXPECT_FALSE(Active(Home().imageTut.Get())) << "the next launch";
}

TEST_F(HomeTest, TheBackKeyOnTheHomeScreenOnlySaysThereIsNothingToGoBackTo)
{
    Boot();
    RunUntilVisible("SelectModeView");
    const std::size_t calls = bridge->calls.size();
    PressBack();
    EXPECT_TRUE(host::Log::Contains("Nothing to back"));
    EXPECT_TRUE(View("SelectModeView").IsVisible());
    EXPECT_EQ(bridge->calls.size(), calls) << "no bridge call";
}

TEST_F(HomeTest, TheModeButtonsPulseWhileTheHomeScreenIsUp)
{
    Boot();
    host::GameObject& button = Home().fakeCallVideoButton->GetGameObject();
    EXPECT_EQ(host::Tween::RunningCount(button), 1);
    Engine::RunFor(1.1 + 1.5);
    EXPECT_NEAR(button.Rect().localScale.x, 1.05F, 0.01F) << "half way to 1.1, after the delay";
    EXPECT_FLOAT_EQ(button.Rect().localScale.z, 1.0F);

    Home().fakeCallVideoButton->PointerUp();
    EXPECT_EQ(host::Tween::RunningCount(button), 0) << "the hidden home screen's buttons stop";
    // Stopping must freeze the scale where the pulse left it, so the value is compared with itself
    // a second later and not with 1.
    const float kept = button.Rect().localScale.x;
    Engine::RunFor(1);
    EXPECT_FLOAT_EQ(button.Rect().localScale.x, kept);
}

TEST_F(HomeTest, TheListGoesBackHomeWithTheInterstitialOnlyFromItsOwnButton)
{
    struct Case {
        const char* how;
        bool remote; // "selectmessagetohome"
        int interstitials;
    };
    Boot();
    for (const Case c : { Case { "button", true, 1 }, Case { "button", false, 0 }, Case { "back key", true, 0 } }) {
        bridge->remoteBools["selectmessagetohome"] = c.remote;
        Home().fakeCallVideoButton->PointerUp();
        RunUntilVisible("SelectGunView");
        // Counted once the list is up, so an ad requested on the way in does not distort the
        // difference.
        const std::size_t before = bridge->Count("ShowInterAds(9999)");
        if (std::string(c.how) == "button") {
            List().backButton->PointerUp();
        } else {
            PressBack();
        }
        EXPECT_TRUE(View("SelectGunView").IsHidden()) << c.how;
        EXPECT_TRUE(View("SelectModeView").IsShowing()) << c.how;
        EXPECT_EQ(bridge->Count("ShowInterAds(9999)") - before, static_cast<std::size_t>(c.interstitials))
            << c.how << " " << c.remote;
        // Without this wait the next case would press a mode button during the show and never
        // reach the list.
        RunUntilVisible("SelectModeView");
    }
}

TEST_F(HomeTest, TheListAsksForTheCodeOfAnArrivalFromHomeOnlyAfterTheHomeScreenHid)
{
    Boot();
    auto& list = dynamic_cast<prankcall::SelectGunUIView&>(View("SelectGunView"));
    EXPECT_EQ(list.InterAdsCode(), 9999) << "no main screen has hidden yet";
    Home().fakeCallVideoButton->PointerUp();
    // No frame runs after the press: the home screen hides within it, and that alone switches the
    // code from 9999 to 1991.
    EXPECT_EQ(list.InterAdsCode(), 1991);
    EXPECT_FALSE(list.IsShowAdsOnVisible());
}

} // namespace

} // namespace screens_test
