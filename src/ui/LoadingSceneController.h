#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

namespace host {
class ProgressBar;
class Routine;
class UIView;
} // namespace host

namespace prankcall {

// A loading screen that only plays a fixed bar script: 0.19, 0.39 and 0.59
// with pauses, then full and hidden 5.7 seconds after its start. The view
// shown next comes from the loading view's hide, not from the script. It
// loads nothing and waits for no service.
class LoadingSceneController : public host::Component {
public:
    // Editor values.
    host::Ref<host::UIView> firstViewContainer;
    host::Ref<host::UIView> selectModeView;
    host::Ref<host::UIView> selectGunView;
    host::Ref<host::ProgressBar> loadingProgressor;

    void HideFirstLoading();
    host::Routine PlayEffect();

protected:
    // Runs the script on the root object's scheduler, so the script ends
    // with that object.
    void Start() override;

private:
    void SetBar(float value);
};

} // namespace prankcall
