/*
 * Runs the app's first loading scene on the host engine, from the consent check to the home
 * screen, and checks what it asks of the bridge, when, and how the bar moves. A test sets the
 * scripted answers in the fixture's fields and calls BuildScene, by whose end the services have
 * created a bridge from them. It then steps the engine up to a bridge call or the start of the
 * hide, and reads the trace, the log and the bar. Answers changed after BuildScene must go to the
 * bridge itself, which holds its own copies.
 */
#include "src/ui/FirstLoadingView.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/engine/Trace.h"
#include "host/messaging/MessageBroker.h"
#include "host/resources/Resources.h"
#include "host/savefile/SaveFile.h"
#include "host/schedule/Timing.h"
#include "host/ui/ProgressBar.h"
#include "host/ui/UITag.h"
#include "host/ui/UIView.h"
#include "src/bridge/AutoLoadCollapsibleBanner.h"
#include "src/bridge/EditorBridge.h"
#include "src/core/GameSingleton.h"
#include "src/core/LoadingEvents.h"
#include "src/core/ServiceLocator.h"
#include "src/data/AnalyticData.h"
#include "src/data/AnalyticDataController.h"
#include "src/data/CatalogueAssets.h"
#include "src/ui/BaseCustomUIView.h"
#include "src/ui/SimpleViewController.h"
#include "src/ui/StartupServices.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using host::Engine;
using host::GameObject;
using prankcall::FirstLoadingView;
using testing::ElementsAre;

const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path() / "../../../assets";

// The desktop stub with the answers the start-up asks for set by the test:
// a list of answers is taken one per call and its last one stays.
class StartupBridge : public prankcall::EditorBridge {
public:
    // { false, false, false, true } fails three checks and passes the fourth and the later ones.
    std::vector<bool> consent { true };
    std::vector<bool> openAdReady { true };
    bool canRequestAds = true;
    // A key missing here keeps the stub's answer, so a test names only the switches it depends on.
    std::map<std::string, bool> remote;
    // Runs inside ShowOpenAppAds, before the start-up goes on, so a test can read or change the
    // scene at exactly that moment.
    std::function<void()> onShowOpenAds;

    // Each override calls the stub first, which keeps the call in the trace that BridgeCalls
    // reads; without it the counts would miss the scripted calls.
    bool IsConsentFlowFinish() override
    {
        EditorBridge::IsConsentFlowFinish();
        return Take(consent, _consentCalls);
    }
    bool IsOpenAppAdsAvailable() override
    {
        EditorBridge::IsOpenAppAdsAvailable();
        return Take(openAdReady, _openAdCalls);
    }
    bool AdMobCanRequestAds() override
    {
        EditorBridge::AdMobCanRequestAds();
        return canRequestAds;
    }
    bool GetRemoteConfigBoolValue(const std::string& key) override
    {
        const bool stub = EditorBridge::GetRemoteConfigBoolValue(key);
        const auto found = remote.find(key);
        return found == remote.end() ? stub : found->second;
    }
    void ShowOpenAppAds() override
    {
        EditorBridge::ShowOpenAppAds();
        // Calling an empty std::function throws, and a test may leave the hook unset.
        if (onShowOpenAds) {
            onShowOpenAds();
        }
    }

private:
    // The counter runs on while the index stops at the last answer: with four answers, calls 3, 4
    // and 5 all read index 3. The list must not be empty, as size() - 1 would wrap around and no
    // longer bound the index.
    static bool Take(const std::vector<bool>& answers, std::size_t& calls)
    {
        const bool answer = answers[std::min(calls, answers.size() - 1)];
        ++calls;
        return answer;
    }
    std::size_t _consentCalls = 0;
    std::size_t _openAdCalls = 0;
};

// The id has to match the name the tests pass to GetView.
class HomeScreen : public prankcall::BaseCustomUIView {
public:
    std::string ViewId() const override { return "SelectModeView"; }
};

// The first scene as the app builds it, with a bridge the test scripts; only
// the home screen has a template.
class FirstLoadingViewTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // The process id and the test name keep runs side by side apart. The folder is emptied
        // first because the open counter is saved there, and a leftover file would turn a first
        // launch into a later one.
        dataDir = std::filesystem::temp_directory_path()
            / ("prankcall-first-loading-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        host::SaveFile::SetDataFolder(dataDir);
        host::Resources::SetDataRoot(kAssets);
        prankcall::RegisterCatalogueAssets();
        // Neither value is the default: the position (5, 6, 0) must end up at the origin while the
        // scale (2, 2, 1) must survive, which the missing-template test checks.
        host::Resources::RegisterTemplate("Views/SelectModeView", [](GameObject* parent) -> GameObject& {
            auto& object = GameObject::CreateInactive("SelectModeView", parent);
            object.Rect().localPosition = { 5, 6, 0 };
            object.Rect().localScale = { 2, 2, 1 };
            object.AddComponent<HomeScreen>();
            return object;
        });
        // The lambda reads the fixture's fields when it is called, not here, so a test may still
        // change them between SetUp and BuildScene. The returned unique_ptr gives the bridge away;
        // the fixture keeps only a raw pointer to it.
        prankcall::StartupServices::Install([this] {
            auto owned = std::make_unique<StartupBridge>();
            owned->consent = consent;
            owned->openAdReady = openAdReady;
            owned->canRequestAds = canRequestAds;
            owned->remote = remote;
            bridge = owned.get();
            return owned;
        });
    }

    void TearDown() override
    {
        HostTest::TearDown();
        // Comes after the base teardown, so that files written during it go as well.
        std::filesystem::remove_all(dataDir);
    }

    // Objects that need wiring are created inactive and switched on last, so their components find
    // timing, the durations and loadingProgressor already set. The raw pointers stored here are
    // good only while their objects live; loadingObject can be asked whether the view is still
    // there.
    void BuildScene()
    {
        // Some tests build the scene several times on one fixture, and a time left from the round
        // before would end the next wait at once.
        hideStartedAt = -1;
        auto& rootObject = GameObject::CreateInactive("GameSingleton");
        auto& timing = rootObject.AddComponent<host::Timing>();
        rootObject.AddComponent<prankcall::GameSingleton>().timing = host::Ref<host::Timing>(&timing);
        rootObject.SetActive(true);
        mainCanvas = &GameObject::Create("MainCanvas");
        mainCanvas->AddComponent<host::UITag>("UI", "Main");
        auto& object = GameObject::CreateInactive("FirstView");
        view = &object.AddComponent<host::UIView>();
        view->startVisible = true;
        view->hideDuration = 0.3;
        bar = &GameObject::Create("LoadingBar", &object).AddComponent<host::ProgressBar>();
        bar->animationDuration = 0.1;
        loading = &object.AddComponent<FirstLoadingView>();
        loading->loadingProgressor = host::Ref<host::ProgressBar>(bar);
        loadingObject = host::Ref<GameObject>(&object);
        object.SetActive(true);
        view->onHideStarted.AddListener([this] { hideStartedAt = Engine::Time(); });
    }

    // An entry reads like a call with its arguments, such as
    // GetRemoteConfigBoolValue(show_collap_ad), and the order is that of the trace.
    static std::vector<std::string> BridgeCalls()
    {
        std::vector<std::string> calls;
        for (const auto& entry : host::Trace::Entries()) {
            if (entry.kind == "bridge") {
                calls.push_back(entry.text);
            }
        }
        return calls;
    }

    static long Count(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::count(lines.begin(), lines.end(), line);
    }

    // Compares whole lines, so a longer line that merely contains the text is not counted.
    static long LogCount(const std::string& text)
    {
        long count = 0;
        for (const auto& line : host::Log::Lines()) {
            count += line.text == text ? 1 : 0;
        }
        return count;
    }

    // Runs until the bridge was asked `call`; the app time then.
    static double TimeOf(const std::string& call, double limit = 20)
    {
        // The limit is turned into frames, 30 to a second, so 20 s gives 600. The whole trace is
        // searched, so a call made earlier is found too, and the result is then the present time
        // and not that of the call. A timeout gives -1.
        const bool reached
            = Engine::RunUntil([&] { return Count(BridgeCalls(), call) > 0; }, static_cast<int>(limit * 30));
        return reached ? Engine::Time() : -1;
    }

    bool RunUntilHideStarts(double limit = 20)
    {
        return Engine::RunUntil([this] { return hideStartedAt >= 0; }, static_cast<int>(limit * 30));
    }

    std::filesystem::path dataDir;
    std::vector<bool> consent { true };
    std::vector<bool> openAdReady { true };
    bool canRequestAds = true;
    std::map<std::string, bool> remote;

    StartupBridge* bridge = nullptr;
    GameObject* mainCanvas = nullptr;
    host::UIView* view = nullptr;
    host::ProgressBar* bar = nullptr;
    FirstLoadingView* loading = nullptr;
    host::Ref<GameObject> loadingObject;
    // Negative until the hide starts; the waits take any value from 0 on as started.
    double hideStartedAt = -1;
};

constexpr double kFrame = 1.0 / 30.0;

TEST_F(FirstLoadingViewTest, ItReportsTheOpeningAndStartsTheDataServicesOnceConsentIsFinished)
{
    BuildScene();
    Engine::Step();
    EXPECT_THAT(host::Trace::Entries(),
        testing::Contains(testing::Field(&host::TraceEntry::text, std::string("open_scene {\"name\":\"FirstView\"}"))));
    // Consent finished at the first check: no wait, the services start in the same step.
    const double checked = TimeOf("IsConsentFlowFinish()");
    // Accepts 0.1 s up to 0.1 s plus two frames, about 0.167 s.
    EXPECT_NEAR(checked, 0.1 + kFrame, kFrame);
    EXPECT_EQ(LogCount("WaitConsentFlow !"), 0);
    EXPECT_EQ(Count(BridgeCalls(), "IsConsentFlowFinish()"), 1);
    EXPECT_EQ(prankcall::ServiceLocator::Instance().Resolve<prankcall::AnalyticDataController>()->OpenCount(), 1);
    EXPECT_TRUE(host::SaveFile::Exists("setting.data"));
}

TEST_F(FirstLoadingViewTest, ConsentArrivingAfterThreePollsStartsTheServicesThreeSecondsLater)
{
    consent = { false, false, false, true };
    BuildScene();
    const double first = TimeOf("IsConsentFlowFinish()");
    const auto counters = prankcall::ServiceLocator::Instance().Resolve<prankcall::AnalyticDataController>();
    EXPECT_EQ(counters->OpenCount(), 0) << "the counters wait for consent";
    // 200 frames are about 6.7 s, well past the expected 3 s, so a missing start fails here
    // instead of hanging.
    ASSERT_TRUE(Engine::RunUntil([&] { return counters->OpenCount() == 1; }, 200));
    // The fourth check, three waits of a second after the first, lets the
    // services start at the next frame.
    EXPECT_NEAR(Engine::Time() - first, 3.0 + kFrame, kFrame / 2);
    EXPECT_EQ(Count(BridgeCalls(), "IsConsentFlowFinish()"), 4);
    EXPECT_EQ(LogCount("WaitConsentFlow !"), 3);
}

TEST_F(FirstLoadingViewTest, TheFirstLaunchLoadsNoAppOpenAdWhenTheFirstOpenFlagIsOff)
{
    struct Case {
        // 0 saves no file, so the start-up counts this launch as the first.
        int earlierLaunches;
        bool loads;
    };
    for (const Case c : { Case { 0, false }, Case { 1, true }, Case { 4, true } }) {
        // ResetAll drops the state of the round before, and SetUp brings back the services, the
        // template and an empty data folder. The saved counter must therefore be written after
        // SetUp, and before BuildScene starts the service that uses it.
        host::ProcessState::ResetAll();
        SetUp();
        // show_open_ads is on in every round, so the launch count alone decides whether
        // show_open_ads_first_open holds the ad back.
        remote = { { "show_open_ads", true }, { "show_open_ads_first_open", false } };
        if (c.earlierLaunches > 0) {
            prankcall::AnalyticData earlier;
            earlier.openCount = c.earlierLaunches;
            host::SaveFile::Save("analytic.data", earlier);
            host::SaveFile::Drain();
        }
        BuildScene();
        ASSERT_TRUE(RunUntilHideStarts()) << c.earlierLaunches;
        const auto calls = BridgeCalls();
        EXPECT_EQ(Count(calls, "LoadOpenAppAds()"), c.loads ? 1 : 0) << c.earlierLaunches;
        EXPECT_EQ(LogCount("Dont show open ads"), c.loads ? 0 : 1) << c.earlierLaunches;
    }
}

TEST_F(FirstLoadingViewTest, WhenAdsMayNotBeRequestedThereIsNoAppOpenAdAndNoBannerReloader)
{
    for (const bool allowed : { false, true }) {
        host::ProcessState::ResetAll();
        SetUp();
        canRequestAds = allowed;
        // The banner switch is on in both rounds, which leaves the permission as the only
        // difference.
        remote = { { "show_collap_ad", true } };
        BuildScene();
        ASSERT_TRUE(RunUntilHideStarts());
        // The reloader goes on working after the hide; by the end of these 2.5 s two loads are
        // expected.
        Engine::RunFor(2.5);
        const auto calls = BridgeCalls();
        EXPECT_EQ(LogCount("AdMobCanRequestAds false"), allowed ? 0 : 1);
        EXPECT_EQ(Count(calls, "LoadOpenAppAds()"), allowed ? 1 : 0);
        EXPECT_EQ(Count(calls, "EnableResumeAds()"), 1) << "the finish still runs";
        EXPECT_EQ(Engine::FindObjectOfType<prankcall::AutoLoadCollapsibleBanner>() != nullptr, allowed);
        EXPECT_EQ(Count(calls, "LoadCollapsibleBanner()"), allowed ? 2 : 0);
    }
}

TEST_F(FirstLoadingViewTest, WithTheCollapsibleBannerSwitchedOffThereIsNoReloaderForTheWholeRun)
{
    remote = { { "show_collap_ad", false } };
    BuildScene();
    ASSERT_TRUE(RunUntilHideStarts());
    // Turning the switch on later changes nothing in this run.
    bridge->remote["show_collap_ad"] = true;
    Engine::RunFor(3);
    const auto calls = BridgeCalls();
    // The switch is read once. With it off, the banner does not get as far as asking for
    // permission, which is why a single AdMobCanRequestAds call remains.
    EXPECT_EQ(Count(calls, "GetRemoteConfigBoolValue(show_collap_ad)"), 1);
    EXPECT_EQ(Count(calls, "AdMobCanRequestAds()"), 1) << "asked by the app-open ad only";
    EXPECT_EQ(Count(calls, "EnableResumeAds()"), 1) << "the finish still runs";
    EXPECT_EQ(Engine::FindObjectOfType<prankcall::AutoLoadCollapsibleBanner>(), nullptr);
    EXPECT_EQ(Count(calls, "LoadCollapsibleBanner()"), 0);
    EXPECT_EQ(Count(calls, "LoadOpenAppAds()"), 1) << "the app-open ad does not depend on it";
}

TEST_F(FirstLoadingViewTest, AnAppOpenAdReadyDuringTheThirdWaitIsShownRightAfterIt)
{
    // The checks fall 0, 1, 2 and 3 s after the load and the fourth finds the ad ready, hence the
    // 3.0 s and the four calls below.
    openAdReady = { false, false, false, true };
    BuildScene();
    float progressAtShow = -1;
    const double loaded = TimeOf("LoadOpenAppAds()");
    // The bridge exists only after BuildScene. Setting the hook this late loses nothing, as the
    // first answer is false and the ad cannot have been shown yet.
    bridge->onShowOpenAds = [&] { progressAtShow = loading->CurrentProgress(); };
    const double shown = TimeOf("ShowOpenAppAds()");
    EXPECT_NEAR(shown - loaded, 3.0, kFrame);
    EXPECT_EQ(Count(BridgeCalls(), "IsOpenAppAdsAvailable()"), 4);
    EXPECT_TRUE(host::Log::Contains("Open Ads Loaded!"));
    EXPECT_FLOAT_EQ(progressAtShow, 0.15F) << "three steps of 0.05 from the reset to 0";
}

TEST_F(FirstLoadingViewTest, AnAppOpenAdNeverReadyIsGivenUpAfterTenWaits)
{
    openAdReady = { false };
    BuildScene();
    const double loaded = TimeOf("LoadOpenAppAds()");
    ASSERT_TRUE(RunUntilHideStarts());
    // Ten waits lie between eleven checks, and each wait adds 0.05, so the progress ends at 10 *
    // 0.05 = 0.5. It stays there through the finish, which moves the bar's target and not
    // CurrentProgress.
    EXPECT_EQ(Count(BridgeCalls(), "IsOpenAppAdsAvailable()"), 11) << "the last check does not count";
    EXPECT_EQ(Count(BridgeCalls(), "ShowOpenAppAds()"), 0);
    EXPECT_TRUE(host::Log::Contains("Open Ads Load Failed"));
    EXPECT_GT(hideStartedAt - loaded, 10.0);
    // The component can still be read here, since its object goes only a second after the hide
    // starts.
    EXPECT_FLOAT_EQ(loading->CurrentProgress(), 0.5F);
}

TEST_F(FirstLoadingViewTest, TheBarFinishesInStepsOfFifteenThousandthsBeforeTheHide)
{
    struct Case {
        float shownAtFinish; // < 0: as the start-up left it
        float firstTarget; // 0: no target before the hide
        // Left open for 0.85: ten steps of 0.015 from there make 1.0 on paper, so float rounding
        // decides whether the last one still counts as a target.
        int targets; // 0: any number
    };
    // From 0.9: 0.915 ... 0.99, and the seventh step hides. Above 0.8 the
    // bar climbs on from where it is, without the jump; at 1.0 it hides at once.
    for (const Case c : { Case { -1, 0.9F, 7 }, Case { 0.85F, 0.865F, 0 }, Case { 1.0F, 0, 0 } }) {
        host::ProcessState::ResetAll();
        SetUp();
        BuildScene();
        std::vector<float> targets;
        // The finish starts right after the app-open ad is shown.
        bridge->onShowOpenAds = [&] {
            if (c.shownAtFinish >= 0) {
                bar->SetValueInstant(c.shownAtFinish);
            }
            // The target from before the finish is stored as the first entry, for the loop to
            // compare with, and is erased before the checks.
            targets.push_back(bar->TargetValue());
        };
        // The 5 s bound ends the loop if the hide does not come. Only a changed target is
        // recorded, so the frames between two steps add nothing.
        while (hideStartedAt < 0 && Engine::Time() < 5) {
            Engine::Step();
            if (!targets.empty() && bar->TargetValue() != targets.back()) {
                targets.push_back(bar->TargetValue());
            }
        }
        ASSERT_GE(hideStartedAt, 0) << c.shownAtFinish;
        ASSERT_FALSE(targets.empty());
        targets.erase(targets.begin());
        if (c.firstTarget == 0) {
            EXPECT_TRUE(targets.empty()) << "hides at once";
            continue;
        }
        if (c.targets > 0) {
            EXPECT_EQ(targets.size(), static_cast<std::size_t>(c.targets));
        }
        ASSERT_FALSE(targets.empty());
        EXPECT_FLOAT_EQ(targets.front(), c.firstTarget);
        for (std::size_t i = 1; i < targets.size(); ++i) {
            EXPECT_NEAR(targets[i] - targets[i - 1], 0.015F, 1e-5F) << i;
        }
        // Together these say that the climb ends one step short of full: 0.99 is below 1.0, while
        // 0.99 + 0.015 = 1.005 is not.
        EXPECT_LT(targets.back(), 1.0F);
        EXPECT_GE(targets.back() + 0.015F, 1.0F);
    }
}

TEST_F(FirstLoadingViewTest, EachOfTheSevenWaitsEndsOnTheSlowTick)
{
    BuildScene();
    ASSERT_TRUE(Engine::RunUntil([this] { return bar->TargetValue() == 0.9F; }, 300));
    const double jump = Engine::Time();
    ASSERT_TRUE(RunUntilHideStarts());
    // The first wait ends on the first slow tick 0.1 s after the jump, each
    // later one on the next slow tick.
    const double interval = Engine::SlowTickInterval();
    // The first wait takes between 0.1 s and 0.1 s plus one interval, depending on where the tick
    // falls, and the other six take one interval each. The 1e-9 allows for rounding, the extra
    // frame for the step in which the hide is seen.
    EXPECT_GE(hideStartedAt - jump, 0.1 + 6 * interval - 1e-9);
    EXPECT_LE(hideStartedAt - jump, 0.1 + 7 * interval + kFrame);
}

TEST_F(FirstLoadingViewTest, TheHideOpensTheHomeScreenAndTheViewGoesOneSecondLater)
{
    BuildScene();
    Engine::Step();
    bool homeShowingAtHide = false;
    // Asked inside the event, so the home screen must be showing at the very moment the hide
    // starts; a check after the step could not tell the order. GetView gives null for a screen
    // that was not loaded.
    view->onHideStarted.AddListener([&] {
        auto* home = prankcall::ServiceLocator::Instance().Resolve<prankcall::SimpleViewController>()->GetView(
            "SelectModeView");
        homeShowingAtHide = home != nullptr && home->IsShowing();
    });
    ASSERT_TRUE(RunUntilHideStarts());
    EXPECT_TRUE(homeShowingAtHide);
    EXPECT_EQ(Count(BridgeCalls(), "EnableResumeAds()"), 1);
    // The Ref turns false once the object is destroyed. After this wait view, bar and loading
    // point to nothing usable.
    ASSERT_TRUE(Engine::RunUntil([this] { return !loadingObject; }, 100));
    EXPECT_NEAR(Engine::Time() - hideStartedAt, 1.0, kFrame);
    EXPECT_TRUE(prankcall::ServiceLocator::Instance()
                    .Resolve<prankcall::SimpleViewController>()
                    ->GetView("SelectModeView")
                    ->IsVisible());
}

TEST_F(FirstLoadingViewTest, AMissingScreenTemplateIsLoggedAndSkipped)
{
    BuildScene();
    Engine::Step();
    // Five of the six screens have no template here, and ElementsAre also fixes the order in which
    // they are tried.
    std::vector<std::string> missing;
    for (const auto& line : host::Log::Lines()) {
        if (line.text.starts_with("cant load data from: ")) {
            missing.push_back(line.text);
        }
    }
    EXPECT_THAT(missing,
        ElementsAre("cant load data from: Views/SelectGunView", "cant load data from: Views/MessageView",
            "cant load data from: Views/InComingView", "cant load data from: Views/GameView",
            "cant load data from: Views/CallEndedView"));
    auto controller = prankcall::ServiceLocator::Instance().Resolve<prankcall::SimpleViewController>();
    ASSERT_NE(controller->GetView("SelectModeView"), nullptr);
    EXPECT_EQ(controller->GetView("SelectGunView"), nullptr);
    // The screen that arrived sits under the main canvas at the origin, in its own scale.
    host::GameObject& home = controller->GetView("SelectModeView")->GetGameObject();
    EXPECT_EQ(home.Parent(), mainCanvas);
    EXPECT_EQ(home.Rect().localPosition, (host::Vector3 { 0, 0, 0 }));
    EXPECT_EQ(home.Rect().localScale, (host::Vector3 { 2, 2, 1 }));
    EXPECT_EQ(LogCount("SelectModeView"), 1) << "the screen's name is logged";
    // The start-up goes on to its end.
    ASSERT_TRUE(RunUntilHideStarts());
    EXPECT_EQ(Count(BridgeCalls(), "EnableResumeAds()"), 1);
}

TEST_F(FirstLoadingViewTest, LoadingMessagesMoveTheBarWithoutACapButOpenAdPollsStopAtNineTenths)
{
    BuildScene();
    ASSERT_GE(TimeOf("LoadOpenAppAds()"), 0);
    EXPECT_FLOAT_EQ(loading->ProgressStep(), 0.05F);
    // From 0, 18 steps of 0.05 reach 0.9 and the remaining 7 must add nothing; without the stop,
    // 25 steps would give 1.25.
    for (int i = 0; i < 25; ++i) {
        loading->IncreaseProgress();
    }
    EXPECT_FLOAT_EQ(loading->CurrentProgress(), 0.9F);
    // No engine step comes before the checks, so Publish has to move the bar before it returns.
    // 0.9 + 0.05 goes past the point where IncreaseProgress stops.
    host::MessageBroker::Default().Publish(prankcall::LoadingEvents { prankcall::LoadingKey::GunData });
    EXPECT_FLOAT_EQ(loading->CurrentProgress(), 0.95F);
    EXPECT_FLOAT_EQ(bar->TargetValue(), 0.95F);
}

} // namespace
