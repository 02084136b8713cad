/*
 * Checks how ObservableExt turns asynchronous operations and resource loads into observer calls,
 * frame by frame. The fixture writes a small deck file and registers a view template, then each
 * test starts a routine or a stream and steps the engine by hand. A Recorder collects what
 * arrives, so the tests can tell values, errors and completions apart. Routines run up to their
 * first wait as soon as they start, which is why many expectations hold before the first step.
 */
#include "src/core/ObservableExt.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/resources/Resources.h"
#include "host/schedule/Scheduler.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using host::Engine;
using host::GameObject;
using host::Observer;
using host::Resources;
using host::Template;
using prankcall::ObservableExt;
using testing::ElementsAre;
using testing::HasSubstr;

struct Deck {
    std::vector<std::string> cards;
};

// What a stream's observer received, in order.
template<class T> struct Recorder {
    std::vector<T> values;
    std::vector<std::string> errors;
    int completions = 0;

    // The callbacks capture this, so the Recorder must outlive the subscription or routine that
    // holds the observer. The tests declare it first for that reason.
    Observer<T> MakeObserver()
    {
        return Observer<T>([this](const T& value) { values.push_back(value); },
            [this](std::exception_ptr error) {
                // An exception_ptr can be inspected only by rethrowing it. The handler keeps the
                // text of std::exception types; any other thrown type would leave the callback.
                try {
                    std::rethrow_exception(std::move(error));
                } catch (const std::exception& caught) {
                    errors.emplace_back(caught.what());
                }
            },
            [this] { ++completions; });
    }
};

// An operation the test finishes by hand.
class ManualOperation : public host::AsyncOperation {
public:
    // The overrides read plain public fields, so a test sets the state between two steps and the
    // routine sees it on its next poll.
    bool IsDone() override { return done; }
    float Progress() override { return progress; }
    bool done = false;
    float progress = 0;
};

class ObservableExtTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // The process id and the test name keep test processes that run at the same time out of
        // each other's folders.
        _root = std::filesystem::temp_directory_path()
            / ("prankcall-observableext-" + std::to_string(::getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_root / "Database");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(_root / "Database" / "Deck.json") << R"({"cards": ["ace", "king"]})";
        Resources::SetDataRoot(_root);
        Resources::RegisterDataType<Deck>([](const nlohmann::json& data, const std::string&) {
            return Deck { data.at("cards").get<std::vector<std::string>>() };
        });
        Resources::RegisterTemplate(
            "Views/HomeView", [](GameObject* parent) -> GameObject& { return GameObject::Create("HomeView", parent); });
    }

    void TearDown() override
    {
        std::filesystem::remove_all(_root);
        HostTest::TearDown();
    }

    // Starts the routine on the default scheduler. The handle is needed only by tests that ask
    // whether the routine has ended, and the others drop it without stopping the work.
    static host::RoutineHandle Run(host::Routine routine)
    {
        return host::Scheduler::Default().RunRoutine(std::move(routine));
    }

    std::filesystem::path _root;
};

TEST_F(ObservableExtTest, ToObservableOfAnEmptyOperationNamesTheArgument)
{
    // The call sits inside a lambda because the matcher has to invoke it itself to catch the
    // exception.
    EXPECT_THAT([] { (void)ObservableExt::ToObservable(nullptr); },
        testing::ThrowsMessage<std::invalid_argument>(HasSubstr("'asyncOperation'")));
}

TEST_F(ObservableExtTest, ToObservablePassesTheProgressEachFrameThenCompletes)
{
    Recorder<float> seen;
    auto request = Resources::LoadAsync<Deck>("Database/Deck");
    auto subscription = ObservableExt::ToObservable(request).Subscribe(seen.MakeObserver());
    // The first progress value arrives during Subscribe, before any frame has run.
    EXPECT_THAT(seen.values, ElementsAre(0.0F));

    Engine::Step();
    EXPECT_THAT(seen.values, ElementsAre(0.0F, 0.5F));
    EXPECT_EQ(seen.completions, 0);
    Engine::Step();
    // The final 1.0 and the completion come in the same frame: one step gives 0.5, the second
    // gives 1.0 and ends the stream.
    EXPECT_THAT(seen.values, ElementsAre(0.0F, 0.5F, 1.0F));
    EXPECT_EQ(seen.completions, 1);
    EXPECT_TRUE(seen.errors.empty());
}

TEST_F(ObservableExtTest, RunAsyncOperationEndsSilentlyWhenCancelled)
{
    auto operation = std::make_shared<ManualOperation>();
    host::CancellationTokenSource cancel;
    Recorder<float> seen;
    const auto handle = host::Scheduler::Default().RunRoutine(
        ObservableExt::RunAsyncOperation(operation, seen.MakeObserver(), cancel.Token()));
    operation->progress = 0.25F;
    Engine::Step();
    // Cancelling comes before done is set, so the last step meets both. Cancellation has to win:
    // no further value and no completion, yet the routine ends.
    cancel.Cancel();
    operation->done = true;
    Engine::Step();

    EXPECT_THAT(seen.values, ElementsAre(0.0F, 0.25F));
    EXPECT_EQ(seen.completions, 0);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(ObservableExtTest, DisposingTheStreamStopsTheProgress)
{
    auto operation = std::make_shared<ManualOperation>();
    Recorder<float> seen;
    auto subscription = ObservableExt::ToObservable(operation).Subscribe(seen.MakeObserver());
    subscription.Dispose();
    operation->done = true;
    Engine::StepFrames(2);
    EXPECT_THAT(seen.values, ElementsAre(0.0F));
    EXPECT_EQ(seen.completions, 0);
    // Silence alone could also mean a routine still waiting, so the scheduler is asked as well.
    // Disposing must leave nothing running.
    EXPECT_EQ(host::Scheduler::Default().RunningCount(), 0u);
}

TEST_F(ObservableExtTest, LoadOfAPathWithNothingStoredPassesTheEmptyValueThenCompletes)
{
    Recorder<std::shared_ptr<const Deck>> seen;
    Run(ObservableExt::LoadResourceAsync<Deck>("Database/Nothing", seen.MakeObserver()));
    // A missing asset is not an error here. The observer gets one null value and then the
    // completion, and callers have to test the value.
    EXPECT_THAT(seen.values, ElementsAre(nullptr));
    EXPECT_EQ(seen.completions, 1);

    Recorder<std::shared_ptr<const Template>> view;
    Run(ObservableExt::LoadResourceAsync<Template>("Views/Nothing", view.MakeObserver()));
    EXPECT_THAT(view.values, ElementsAre(nullptr));
    EXPECT_EQ(view.completions, 1);
}

TEST_F(ObservableExtTest, LoadWithoutProgressTakesTheAssetAtOnce)
{
    // As the callers do: a stream made from the routine.
    auto stream = host::Observable<std::shared_ptr<const Template>>::FromRoutine(
        [](Observer<std::shared_ptr<const Template>> observer, const host::CancellationToken&) {
            return ObservableExt::LoadResourceAsync<Template>("Views/HomeView", std::move(observer));
        });
    Recorder<std::shared_ptr<const Template>> seen;
    auto subscription = stream.Subscribe(seen.MakeObserver());

    // No step lies between Subscribe and this check, so without a progress receiver the load has
    // to finish inside the call.
    ASSERT_EQ(seen.values.size(), 1u);
    ASSERT_TRUE(seen.values[0]);
    EXPECT_EQ(seen.values[0]->Instantiate(nullptr).Name(), "HomeView");
    EXPECT_EQ(seen.completions, 1);
}

TEST_F(ObservableExtTest, ProgressReceiverSeesTheProgressUntilTheLoadIsDone)
{
    Recorder<std::shared_ptr<const Deck>> seen;
    std::vector<float> progress;
    Run(ObservableExt::LoadResourceAsync<Deck>(
        "Database/Deck", seen.MakeObserver(), [&progress](float value) { progress.push_back(value); }));
    // A progress receiver changes the timing: the routine reports 0 at once and then waits for
    // frames, even though the same load without a receiver ends immediately.
    EXPECT_THAT(progress, ElementsAre(0.0F));
    EXPECT_TRUE(seen.values.empty()) << "with a receiver the load is not taken at once";

    Engine::Step();
    EXPECT_THAT(progress, ElementsAre(0.0F, 0.5F));
    EXPECT_TRUE(seen.values.empty());
    Engine::Step();
    EXPECT_THAT(progress, ElementsAre(0.0F, 0.5F, 1.0F));
    ASSERT_EQ(seen.values.size(), 1u);
    ASSERT_TRUE(seen.values[0]);
    EXPECT_THAT(seen.values[0]->cards, ElementsAre("ace", "king"));
    EXPECT_EQ(seen.completions, 1);
}

TEST_F(ObservableExtTest, ErrorWhileReportingProgressEndsTheRoutineWithThatError)
{
    struct Case {
        int failingReport; // 1-based
        int framesToEnd;
    };
    // The reports come at the start, after one frame and after two frames, so a failure in report
    // 1, 2 or 3 ends the routine after 0, 1 or 2 frames. The third case fails on the last report,
    // and even then the loaded deck is not delivered.
    for (const Case& c : { Case { 1, 0 }, Case { 2, 1 }, Case { 3, 2 } }) {
        SCOPED_TRACE(c.failingReport);
        Recorder<std::shared_ptr<const Deck>> seen;
        int reports = 0;
        const auto handle
            = Run(ObservableExt::LoadResourceAsync<Deck>("Database/Deck", seen.MakeObserver(), [&reports, c](float) {
                  // Counting before the throw makes reports equal the failing number, so any later
                  // report would show up in the check after the extra frames.
                  if (++reports == c.failingReport) {
                      throw std::runtime_error("progress bar gone");
                  }
              }));
        Engine::StepFrames(c.framesToEnd);
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_THAT(seen.errors, ElementsAre("progress bar gone"));
        EXPECT_TRUE(seen.values.empty());
        EXPECT_EQ(seen.completions, 0);
        Engine::StepFrames(3);
        EXPECT_EQ(reports, c.failingReport) << "nothing is reported after the error";
    }
}

TEST_F(ObservableExtTest, AssetOfAnotherTypeFailsWithTheInvalidCastError)
{
    Recorder<std::shared_ptr<const Template>> seen;
    const auto handle = Run(ObservableExt::LoadResourceAsync<Template>("Database/Deck", seen.MakeObserver()));
    EXPECT_FALSE(handle.IsRunning());
    // The failed cast surfaces in the log as a routine exception, while the observer receives
    // neither a value nor a completion.
    EXPECT_TRUE(host::Log::Contains("Exception in routine: Specified cast is not valid: 'Database/Deck'"));
    EXPECT_TRUE(seen.values.empty());
    EXPECT_EQ(seen.completions, 0);
}

} // namespace
