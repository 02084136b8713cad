#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/messaging/DisposableBag.h"
#include "host/messaging/Subscription.h"
#include "src/core/GameConstants.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class GameObject;
class ProgressBar;
class Routine;
class Template;
class UIView;
} // namespace host

namespace prankcall {

class IZelvoBridge;
struct LoadingEvents;

// The launch's loading view: reports the opening, builds the six main
// screens under the main canvas, waits for the native consent flow, starts
// the settings, character and counter services, gives the app-open ad its
// chance, fills the bar and hides. Its hide opens the home screen and the
// view destroys itself one second later.
//
// Nothing waits for the screens or the data services: their arrivals only
// move the bar. The routines run on the default frame scheduler and stop at
// their next step once this component is gone.
class FirstLoadingView : public host::Component {
public:
    // The screens' resource paths, in the order their loads start.
    static constexpr std::array<std::string_view, 6> VIEW_PATHS
        = { GameConstants::PREFAB_SELECT_MODE, GameConstants::PREFAB_SELECT_GUN, GameConstants::PREFAB_MESSAGE_VIEW,
              GameConstants::PREFAB_IN_COMING, GameConstants::PREFAB_GAME_VIEW, GameConstants::PREFAB_CALL_ENDED };

    static constexpr int OPEN_ADS_POLLS = 10;
    static constexpr float PROGRESS_CAP = 0.9F;
    static constexpr float LOADING_STEP = 0.05F;
    static constexpr float FINISH_STEP = 0.015F;

    // Editor value: the bar on the loading view.
    host::Ref<host::ProgressBar> loadingProgressor;

    void LoadViews();
    void LoadDatas();
    void OnGetLoadingEvent(const LoadingEvents& event);
    void IncreaseProgress();

    host::Routine WaitConsentFlow();
    host::Routine WaitOpenAdsLoaded();
    host::Routine LoadingEffect();
    host::Routine delay();

    int TaskCount() const { return _taskCount; }
    float ProgressStep() const { return _progressStep; }
    float CurrentProgress() const { return _currentProgress; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    static IZelvoBridge& Bridge();
    // `parent` is the main canvas, or none when it went away during the load.
    void OnViewLoaded(
        const std::string& path, const std::shared_ptr<const host::Template>& view, host::GameObject* parent);
    void AnimateBar();
    // Step F: the loading view has started hiding.
    void OnLoadingViewHideStarted();

    host::Ref<host::UIView> _viewRef;
    host::DisposableBag _compositeDisposable;
    int _taskCount = 0;
    float _progressStep = 0;
    float _currentProgress = 0;
    // The screen loads; they end with this component.
    std::vector<host::Subscription> _viewLoads;
};

} // namespace prankcall
