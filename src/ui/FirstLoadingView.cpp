/*
 * Carries the app from launch to the home screen as a chain of coroutines. Start runs delay, which
 * begins the screen loads and then passes the consent wait, the data services and the app-open ad
 * in that order; LoadingEffect then fills the bar and hides the view, and the hide-started
 * listener does the hand-over. Screen arrivals and LoadingEvents messages run beside that chain
 * and meet it only in _taskCount and _currentProgress. Since the component can vanish during a
 * wait, the routines that touch its members afterwards hold a Ref to it and test that first.
 */
#include "src/ui/FirstLoadingView.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/messaging/MessageBroker.h"
#include "host/messaging/Observable.h"
#include "host/schedule/Scheduler.h"
#include "host/ui/ProgressBar.h"
#include "host/ui/UITag.h"
#include "src/bridge/AnalyticHelper.h"
#include "src/bridge/AutoLoadCollapsibleBanner.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ObservableExt.h"
#include "src/core/ServiceLocator.h"
#include "src/core/TimingHelper.h"
#include "src/data/AnalyticDataController.h"
#include "src/data/GunDataController.h"
#include "src/data/SettingController.h"
#include "src/ui/BaseCustomUIView.h"
#include "src/ui/SimpleViewController.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace prankcall {

namespace {

using TemplateAsset = std::shared_ptr<const host::Template>;

constexpr std::string_view SHOW_COLLAPSIBLE_KEY = "show_collap_ad";

host::Routine LoadViewTemplate(std::string path, host::Observer<TemplateAsset> observer)
{
    return ObservableExt::LoadResourceAsync<host::Template>(std::move(path), std::move(observer));
}

// An exception_ptr can only be read by throwing it again, so the text is taken in the handlers;
// anything not derived from std::exception has no text to give.
std::string ErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

IZelvoBridge& FirstLoadingView::Bridge()
{
    return GameSingleton::RequireBridge("the loading view");
}

void FirstLoadingView::OnEnable()
{
    _compositeDisposable = host::DisposableBag {};
    host::MessageBroker::Default()
        .Receive<LoadingEvents>([this](const LoadingEvents& event) { OnGetLoadingEvent(event); })
        .AddTo(_compositeDisposable);
}

void FirstLoadingView::OnDisable()
{
    _compositeDisposable.Clear();
}

void FirstLoadingView::Start()
{
    _viewRef = GetGameObject().GetComponent<host::UIView>();
    if (host::UIView* view = _viewRef.Get()) {
        const host::Ref<FirstLoadingView> self(this);
        // Attached before the routine starts, so the hide at the end of LoadingEffect finds its
        // listener in place.
        view->onHideStarted.AddListener([self] {
            if (FirstLoadingView* live = self.Get()) {
                live->OnLoadingViewHideStarted();
            }
        });
    }
    ServiceLocator::Instance().Resolve<AnalyticHelper>()->OpenViewEvent(std::string(GameConstants::FIRST_VIEW_NAME));
    host::Scheduler::Default().RunRoutine(delay());
}

host::Routine FirstLoadingView::delay()
{
    const host::Ref<FirstLoadingView> self(this);
    _taskCount = 0;
    LoadViews();
    co_await host::WaitForSeconds { 0.1 };
    if (!self) {
        co_return;
    }
    co_await WaitConsentFlow();
    if (!self) {
        co_return;
    }
    LoadDatas();
    // Until here the step is 0, so a screen that arrives during the consent wait, or an event
    // published inside the LoadDatas calls, lowers the task count but leaves the bar alone. From
    // now on each arrival is worth 0.05.
    _progressStep = LOADING_STEP;
    _currentProgress = 0;
    co_await WaitOpenAdsLoaded();
    if (!self) {
        co_return;
    }
    // Started as a routine of its own, not awaited: delay ends here and the bar animation ticks on
    // the slow update segment.
    host::Scheduler::Default().RunRoutine(LoadingEffect(), host::Segment::SlowUpdate);
}

void FirstLoadingView::LoadViews()
{
    host::UITag* tag = host::UITag::Find(GameConstants::TAG_UI, GameConstants::TAG_NAME_MAIN);
    if (tag == nullptr) {
        throw std::logic_error("the first scene has no canvas tagged \"" + std::string(GameConstants::TAG_UI) + "\"/\""
            + std::string(GameConstants::TAG_NAME_MAIN) + "\" for the screens");
    }
    const host::Ref<host::GameObject> parent(&tag->GetGameObject());
    // Raised before the first subscription, so a load that completes at once cannot take the count
    // below zero.
    _taskCount += static_cast<int>(VIEW_PATHS.size());
    for (const std::string_view path : VIEW_PATHS) {
        const std::string text(path);
        const host::Ref<FirstLoadingView> self(this);
        // The load outlives this loop pass, so its callbacks own a copy of the path and hold the
        // component and the canvas by Ref; either may be gone when the template arrives.
        auto load = host::Observable<TemplateAsset>::FromRoutine(
            [text](host::Observer<TemplateAsset> observer, const host::CancellationToken&) {
                return LoadViewTemplate(text, std::move(observer));
            });
        _viewLoads.push_back(load.Subscribe(
            [self, text, parent](const TemplateAsset& view) {
                if (FirstLoadingView* live = self.Get()) {
                    live->OnViewLoaded(text, view, parent.Get());
                }
            },
            [text](const std::exception_ptr& error) {
                DLog::LogError("cant load data from: " + text + " (" + ErrorText(error) + ")");
            }));
    }
}

void FirstLoadingView::OnViewLoaded(
    const std::string& path, const std::shared_ptr<const host::Template>& view, host::GameObject* parent)
{
    // An empty template still counts as an arrival, but it returns before the bar moves.
    --_taskCount;
    if (!view) {
        DLog::LogError("cant load data from: " + path);
        return;
    }
    host::GameObject& object = view->Instantiate(parent);
    object.Rect().localPosition = {};
    if (auto* screen = object.GetComponent<BaseCustomUIView>()) {
        // Files the screen under its own id; OnLoadingViewHideStarted later asks the same
        // controller for the home screen, which therefore has to be registered by then.
        ServiceLocator::Instance().Resolve<SimpleViewController>()->ViewRegister(screen->ViewId(), *screen);
    } else {
        DLog::LogError("the screen from " + path + " has no view to register");
    }
    object.SetActive(true);
    host::Log::Info(object.Name());
    _currentProgress += _progressStep;
    AnimateBar();
}

void FirstLoadingView::LoadDatas()
{
    _taskCount += 3;
    ServiceLocator& services = ServiceLocator::Instance();
    services.Resolve<SettingController>()->Start();
    services.Resolve<GunDataController>()->Start();
    services.Resolve<AnalyticDataController>()->Start();
}

void FirstLoadingView::OnGetLoadingEvent(const LoadingEvents& /*event*/)
{
    --_taskCount;
    _currentProgress += _progressStep;
    AnimateBar();
}

void FirstLoadingView::IncreaseProgress()
{
    // Only this path is capped. If six screens and three events have added 0.45, nine polls bring
    // the bar to 0.9 and the tenth leaves it there.
    _currentProgress = std::min(_currentProgress + _progressStep, PROGRESS_CAP);
    AnimateBar();
}

void FirstLoadingView::AnimateBar()
{
    if (host::ProgressBar* bar = loadingProgressor.Get()) {
        bar->SetValue(_currentProgress);
    }
}

host::Routine FirstLoadingView::WaitConsentFlow()
{
    // Asks once a second with no time limit. No member is touched after the wait, so the check for
    // a vanished component is left to delay.
    while (!Bridge().IsConsentFlowFinish()) {
        DLog::Log("WaitConsentFlow !");
        co_await host::WaitForSeconds { 1.0 };
    }
}

host::Routine FirstLoadingView::WaitOpenAdsLoaded()
{
    const host::Ref<FirstLoadingView> self(this);
    IZelvoBridge& bridge = Bridge();
    if (!bridge.AdMobCanRequestAds()) {
        DLog::Log("AdMobCanRequestAds false");
        co_await host::WaitForOneFrame {};
        co_return;
    }
    const bool showOpenAds = bridge.GetRemoteConfigBoolValue(std::string(GameConstants::RK_SHOW_OPEN_ADS));
    // With an open count of 1 the ad is skipped unless the first-open flag is on; from 2 upwards
    // that flag is not even asked. The count comes from a service that delay starts, through
    // LoadDatas, before it runs this routine.
    const bool skipFirstOpen = showOpenAds
        && ServiceLocator::Instance().Resolve<AnalyticDataController>()->OpenCount() == 1
        && !bridge.GetRemoteConfigBoolValue(std::string(GameConstants::RK_SHOW_OPEN_ADS_FIRST_OPEN));
    if (!showOpenAds || skipFirstOpen) {
        DLog::Log("Dont show open ads");
        co_await host::WaitForOneFrame {};
        co_return;
    }
    // Allows ten one-second waits, each moving the bar one step. An ad found at the third check
    // has cost two waits, leaves pollsLeft at 8 and is shown.
    int pollsLeft = OPEN_ADS_POLLS;
    DLog::Log("Load Open Ads");
    bridge.LoadOpenAppAds();
    // The last check, after the tenth wait, is asked but does not count.
    while (true) {
        const bool available = Bridge().IsOpenAppAdsAvailable();
        if (pollsLeft <= 0 || available) {
            break;
        }
        co_await host::WaitForSeconds { 1.0 };
        if (!self) {
            co_return;
        }
        --pollsLeft;
        IncreaseProgress();
    }
    if (pollsLeft == 0) {
        DLog::Log("Open Ads Load Failed");
    } else {
        DLog::Log("Open Ads Loaded!");
        Bridge().ShowOpenAppAds();
    }
}

host::Routine FirstLoadingView::LoadingEffect()
{
    const host::Ref<FirstLoadingView> self(this);
    host::ProgressBar* bar = loadingProgressor.Get();
    const float shown = bar != nullptr ? bar->Value() : 0.0F;
    float value = shown;
    // A bar at 0.8 or below, or no bar at all, jumps to 0.9 and goes on from 0.915 after the first
    // pause; a fuller bar continues from where it stands.
    if (shown <= 0.8F) {
        if (bar != nullptr) {
            bar->SetValue(PROGRESS_CAP);
        }
        co_await host::WaitForSeconds { 0.1 };
        if (!self) {
            co_return;
        }
        value = PROGRESS_CAP + FINISH_STEP;
    }
    // From 0.915 the bar takes six values, the last about 0.99; the next sum, 1.005, ends the loop
    // without being drawn. The bar is looked up again on each pass because it may vanish during a
    // pause.
    while (value < 1.0F) {
        if (host::ProgressBar* live = loadingProgressor.Get()) {
            live->SetValue(value);
        }
        co_await host::WaitForSeconds { 0.1 };
        if (!self) {
            co_return;
        }
        value += FINISH_STEP;
    }
    if (host::UIView* view = _viewRef.Get()) {
        view->Hide();
    }
}

void FirstLoadingView::OnLoadingViewHideStarted()
{
    auto controller = ServiceLocator::Instance().Resolve<SimpleViewController>();
    // The home screen is shown as the hide begins, not after it, so it is already on its way in
    // while the loading view leaves.
    controller->RequireView(GameConstants::SELECT_MODE_VIEW_NAME).Show();
    IZelvoBridge& bridge = Bridge();
    bridge.EnableResumeAds();
    const host::Ref<host::GameObject> loadingObject(&GetGameObject());
    TimingHelper::WaitThenInvoke(1.0F, [loadingObject] {
        if (host::GameObject* live = loadingObject.Get()) {
            host::Engine::Destroy(*live);
        }
    });
    if (bridge.GetRemoteConfigBoolValue(std::string(SHOW_COLLAPSIBLE_KEY)) && bridge.AdMobCanRequestAds()) {
        // The banner loader gets a new object because this one is destroyed a second later and
        // would take the component with it.
        host::GameObject::Create().AddComponent<AutoLoadCollapsibleBanner>();
    }
}

} // namespace prankcall
