/*
 * Follows popups from the catalogue through their whole life: a registered template builds one, it
 * is fetched hidden, shown, perhaps hidden by a timer, and destroyed after the hide. Time advances
 * just when a test steps the engine, so delays and the late sorting step can be checked to the
 * frame. The catalogue, canvas, frame rate and back-key state belong to the process; the fixture
 * sets up rate and template, and tests that reset the process must repeat that setup. Popups are
 * held through Ref handles, which read as absent once the popup is gone.
 */
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/engine/Trace.h"
#include "host/ui/BackKey.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/UIPopup.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using host::Engine;
using host::GameObject;
using host::PopupCatalogue;
using host::Ref;
using host::UIPopup;
using testing::ElementsAre;

// Counts how many times the template built a popup.
int builds = 0;

// Wires the popup's show start in Start, as popup controllers do.
class PopupController : public host::Component {
public:
    int showStarts = 0;
    bool awoke = false;

protected:
    void Awake() override { awoke = true; }
    // The subscription is made as late as Start, so a show that announced itself directly from
    // Show on a fresh popup would be missed.
    void Start() override
    {
        _subscription = GetGameObject().GetComponent<UIPopup>()->onShowStarted.Subscribe([this] { ++showStarts; });
    }

private:
    // Kept as a member because the callback uses this: the connection should last no longer than
    // the controller.
    host::Subscription _subscription;
};

// Has the form the catalogue expects: it builds under the given parent and returns the root, which
// must carry the UIPopup. The root's name differs from the registered name, so a test can tell
// that PopupName comes from the registration.
GameObject& BuildPopup(GameObject* parent)
{
    ++builds;
    auto& root = GameObject::Create("SettingsRoot", parent);
    auto& popup = root.AddComponent<UIPopup>();
    popup.startVisible = true; // whatever the template says, a fetch is hidden
    root.AddComponent<PopupController>();
    GameObject::Create("Close", &root);
    return root;
}

class PopupTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // A namespace-level counter survives from test to test, so it is cleared here.
        builds = 0;
        // One frame lasts 1/60 s, which is what ties the frame counts in the tests to seconds.
        host::Application::SetTargetFrameRate(60);
        PopupCatalogue::Register("SettingPopup", BuildPopup);
    }

    static std::vector<std::string> PopupTrace()
    {
        std::vector<std::string> texts;
        for (const auto& entry : host::Trace::Entries()) {
            if (entry.kind == "popup") {
                texts.push_back(entry.text);
            }
        }
        return texts;
    }
};

TEST_F(PopupTest, EachFetchBuildsAFreshHiddenPopupUnderTheCanvas)
{
    Ref<UIPopup> first = PopupCatalogue::Get("SettingPopup");
    Ref<UIPopup> second = PopupCatalogue::Get("SettingPopup");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(builds, 2);
    // Fetching overrides the template's startVisible, and the object stays inactive until it is
    // shown.
    for (UIPopup* popup : { first.Get(), second.Get() }) {
        EXPECT_TRUE(popup->IsHidden());
        EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
        EXPECT_EQ(popup->GetGameObject().Parent(), &PopupCatalogue::Canvas());
        EXPECT_EQ(popup->PopupName(), "SettingPopup");
    }
}

TEST_F(PopupTest, AnUnknownNameGivesNoneAndTheFrameworksWarning)
{
    Ref<UIPopup> popup = PopupCatalogue::Get("NoSuchPopup");
    // An unknown name is reported by an empty handle and a warning, not by an exception, so
    // callers have to test the handle.
    EXPECT_FALSE(popup);
    EXPECT_THAT(LogTexts(host::LogLevel::Warning), ElementsAre("Popup 'NoSuchPopup' is not in the popup catalogue"));
}

TEST_F(PopupTest, ATemplateWithoutAPopupIsAnError)
{
    // Registration accepts this template because it is not run yet. The absent UIPopup is noticed
    // at the fetch, while an empty name is refused at once by Register.
    PopupCatalogue::Register(
        "Broken", [](GameObject* parent) -> GameObject& { return GameObject::Create("Broken", parent); });
    EXPECT_THROW((void)PopupCatalogue::Get("Broken"), std::logic_error);
    EXPECT_THROW(PopupCatalogue::Register("", BuildPopup), std::invalid_argument);
}

TEST_F(PopupTest, APopupDestroysItselfOnceItHasFinishedHiding)
{
    Ref<UIPopup> popup = PopupCatalogue::Get("SettingPopup");
    popup->Show();
    Engine::RunFor(0.5);
    ASSERT_TRUE(popup->IsVisible());
    popup->Hide();
    // Five frames are about 0.08 s, short of the end of the hide animation, whereas the half
    // second below is long enough to finish it and destroy the popup.
    Engine::StepFrames(5);
    EXPECT_TRUE(popup) << "alive while hiding";
    Engine::RunFor(0.5);
    EXPECT_FALSE(popup) << "the handle reads as absent after the hide";
    EXPECT_EQ(PopupCatalogue::Canvas().ChildCount(), 0U);
}

TEST_F(PopupTest, AStartWiredControllerHearsTheFirstShowOfAFreshPopup)
{
    Ref<UIPopup> popup = PopupCatalogue::Get("SettingPopup");
    // The component can be found while its object is still inactive and before Awake has run.
    auto* controller = popup->GetGameObject().GetComponent<PopupController>();
    popup->Show();
    EXPECT_TRUE(controller->awoke) << "showing activates the tree at once";
    // The show of a fresh popup begins in this frame, after the controller's Start has subscribed,
    // so the count is 1 and not 0.
    Engine::Step();
    EXPECT_EQ(controller->showStarts, 1);
}

TEST_F(PopupTest, AutoHideStartsTheHideTheDelayAfterTheShowFinished)
{
    Ref<UIPopup> popup = PopupCatalogue::Get("SettingPopup");
    bool hideStarted = false;
    popup->onHideStarted.AddListener([&] { hideStarted = true; });
    popup->SetAutoHide(5.0);
    popup->Show();
    ASSERT_TRUE(Engine::RunUntil([&] { return popup->IsVisible(); }));
    // Read at the end of the show animation, since the delay counts from there and not from the
    // call to Show.
    const double visibleAt = Engine::Time();
    ASSERT_TRUE(Engine::RunUntil([&] { return hideStarted; }));
    // A hide can begin on a frame boundary only, so it may come up to one frame, about 0.017 s,
    // after the delay. The tiny extra term absorbs rounding.
    EXPECT_NEAR(Engine::Time() - visibleAt, 5.0, 1.0 / 60 + 1e-9);
    Engine::RunFor(1.0);
    EXPECT_FALSE(popup);
}

// Steps until the popup's hide starts; returns the times of the frame before
// and of the frame in which it started.
std::pair<double, double> StepUntilHideStarts(UIPopup& popup)
{
    bool started = false;
    // The callback writes to a local variable, so its subscription is kept local too.
    auto subscription = popup.onHideStarted.Subscribe([&] { started = true; });
    double before = Engine::Time();
    // The bound turns a hide that never starts into a failed expectation instead of an endless
    // loop. At 60 frames per second it allows about 167 s, well over the longest delay of 20 s.
    for (int frame = 0; frame < 10000 && !started; ++frame) {
        // Taken before each step, so after the loop it holds the time of the last frame in which
        // the popup was not yet hiding.
        before = Engine::Time();
        Engine::Step();
    }
    EXPECT_TRUE(started);
    return { before, Engine::Time() };
}

TEST_F(PopupTest, AutoHideStartsInTheFirstFrameInWhichTheDelayHasPassed)
{
    struct Case {
        int rate;
        double delay;
    };
    // The delays fall on whole numbers of frames: 300, 3, 7 and 3. Those are the hard cases,
    // because summed frame times such as seven times 1/7 can land slightly to either side of the
    // due time.
    for (const Case& c : { Case { 60, 5.0 }, Case { 60, 3.0 / 60 }, Case { 7, 1.0 }, Case { 30, 0.1 } }) {
        SCOPED_TRACE(testing::Message() << c.rate << " fps, " << c.delay << " s");
        // The reset also discards what SetUp prepared, so the frame rate and the template are set
        // again for each row.
        host::ProcessState::ResetAll();
        host::Application::SetTargetFrameRate(c.rate);
        PopupCatalogue::Register("SettingPopup", BuildPopup);
        Ref<UIPopup> popup = PopupCatalogue::Get("SettingPopup");
        popup->SetAutoHide(c.delay);
        popup->Show();
        ASSERT_TRUE(Engine::RunUntil([&] { return popup->IsVisible(); }));
        const double due = Engine::Time() + c.delay;
        const auto [before, startedAt] = StepUntilHideStarts(*popup);
        // The two checks together pin the hide to one frame: its own time has reached the due
        // time, and the frame before it had not.
        EXPECT_GE(startedAt + 1e-9, due);
        EXPECT_LT(before + 1e-9, due);
    }
}

TEST_F(PopupTest, AutoHideSetAgainWhileUpCountsTheNewDelayFromTheShowsEnd)
{
    // One delay is shorter and one longer than the original 10 s, so the new value must be able to
    // bring the hide forward as well as put it off.
    for (const double delay : { 2.0, 20.0 }) {
        SCOPED_TRACE(delay);
        host::ProcessState::ResetAll();
        host::Application::SetTargetFrameRate(60);
        PopupCatalogue::Register("SettingPopup", BuildPopup);
        Ref<UIPopup> popup = PopupCatalogue::Get("SettingPopup");
        popup->SetAutoHide(10.0);
        popup->Show();
        ASSERT_TRUE(Engine::RunUntil([&] { return popup->IsVisible(); }));
        const double visibleAt = Engine::Time();
        Engine::RunFor(1.0);
        // One second of the show has already passed. A delay of 2 therefore means a hide one
        // second from now, not two.
        popup->SetAutoHide(delay);
        const auto [before, startedAt] = StepUntilHideStarts(*popup);
        EXPECT_GE(startedAt + 1e-9, visibleAt + delay);
        EXPECT_LT(before + 1e-9, visibleAt + delay);
    }
}

TEST_F(PopupTest, WithoutAutoHideAPopupStaysUp)
{
    Ref<UIPopup> popup = PopupCatalogue::Get("SettingPopup");
    popup->Show();
    Engine::RunFor(30);
    EXPECT_TRUE(popup->IsVisible());
}

TEST_F(PopupTest, TheDelayedSortingStepAppliesTheCustomOrderThreeFramesAfterTheShowStarts)
{
    Ref<UIPopup> popup = PopupCatalogue::Get("SettingPopup");
    popup->sortingOrder = 10;
    popup->_customSortingOrder = 3277;
    popup->Show();
    Engine::Step(); // the show begins in this frame (the popup was fresh)
    // The loop checks the first and second frame after this one, where the order is still 10. The
    // step after the loop is the third, and there the custom order takes over.
    const auto shownAt = Engine::FrameCount();
    while (Engine::FrameCount() < shownAt + 2) {
        Engine::Step();
        EXPECT_EQ(popup->SortingOrder(), 10) << "frame " << Engine::FrameCount() - shownAt;
    }
    Engine::Step();
    EXPECT_EQ(popup->SortingOrder(), 3277);
    EXPECT_THAT(PopupTrace(), ElementsAre("SettingPopup show", "SettingPopup order 3277"));
}

TEST_F(PopupTest, WithOverrideSortingOffTheOrderStaysTheTemplates)
{
    Ref<UIPopup> popup = PopupCatalogue::Get("SettingPopup");
    popup->overrideSorting = false;
    popup->sortingOrder = 7;
    popup->_customSortingOrder = 3277;
    popup->ShowInstant();
    // Ten frames go well past the three-frame delay, so an order still at 7 means the step was
    // skipped and not merely late.
    Engine::StepFrames(10);
    EXPECT_EQ(popup->SortingOrder(), 7);
}

TEST_F(PopupTest, ShownPopupsListThePopupsBottomFirstByDrawingOrder)
{
    std::vector<Ref<UIPopup>> popups;
    // Shown in an order that is not sorted, so the expected result cannot come from the order of
    // showing.
    for (int order : { 3279, 3277, 3278 }) {
        Ref<UIPopup> popup = PopupCatalogue::Get("SettingPopup");
        popup->SetSortingOrder(order);
        popup->Show();
        popups.push_back(popup);
    }
    // Fetched but never shown, so it must be missing from the list.
    Ref<UIPopup> hidden = PopupCatalogue::Get("SettingPopup");
    // Runs beyond the delayed sorting step, so the orders set above have to survive it.
    Engine::StepFrames(5);
    std::vector<int> orders;
    for (UIPopup* popup : PopupCatalogue::ShownPopups()) {
        orders.push_back(popup->SortingOrder());
    }
    EXPECT_THAT(orders, ElementsAre(3277, 3278, 3279));
}

TEST_F(PopupTest, TheValidationStepRunsOnEveryFetch)
{
    // The step runs inside Get, before the handle is returned, and may still change the popup.
    PopupCatalogue::SetValidation([](UIPopup& popup) { popup._customSortingOrder = 3276; });
    Ref<UIPopup> popup = PopupCatalogue::Get("SettingPopup");
    EXPECT_EQ(popup->_customSortingOrder, 3276);
}

TEST_F(PopupTest, APopupThatBlocksTheBackKeyDisablesTheBackButtonUntilItIsHidden)
{
    Ref<UIPopup> popup = PopupCatalogue::Get("SettingPopup");
    popup->blockBackButton = true;
    EXPECT_TRUE(host::BackKey::IsBackButtonEnabled());
    popup->Show();
    // The show of a fresh popup begins in a frame, so the block is checked after one step and not
    // directly after Show.
    Engine::Step();
    EXPECT_FALSE(host::BackKey::IsBackButtonEnabled());
    Engine::RunFor(0.5);
    popup->Hide();
    Engine::StepFrames(5);
    EXPECT_FALSE(host::BackKey::IsBackButtonEnabled()) << "still blocks while hiding";
    Engine::RunFor(0.5);
    EXPECT_TRUE(host::BackKey::IsBackButtonEnabled());
}

TEST_F(PopupTest, TheBlockEndsWithAPopupDestroyedWhileShown)
{
    Ref<UIPopup> popup = PopupCatalogue::Get("SettingPopup");
    popup->blockBackButton = true;
    popup->ShowInstant();
    Engine::Step();
    ASSERT_FALSE(host::BackKey::IsBackButtonEnabled());
    // Destroying the popup skips the hide, so the block has to end with the object itself and not
    // just at the end of a hide animation.
    Engine::Destroy(popup->GetGameObject());
    Engine::Step();
    EXPECT_TRUE(host::BackKey::IsBackButtonEnabled());
}

TEST_F(PopupTest, ACanvasSetByTheAppReceivesThePopups)
{
    auto& canvas = GameObject::Create("PopupCanvas");
    PopupCatalogue::SetCanvas(&canvas);
    Ref<UIPopup> popup = PopupCatalogue::Get("SettingPopup");
    EXPECT_EQ(popup->GetGameObject().Parent(), &canvas);
}

} // namespace
