/*
 * Times an idle Engine::Step with the app's own screen controller and popup stack in place, not
 * just the host's views. The services are registered first, then the screens are created and
 * registered with the controller, one is shown, and three popups go through PopupStackRegistry.
 * After RunFor(1.0) the views, the controller and the stack must agree on what is open, or the
 * benchmark throws before timing anything.
 */
#include "bench/support/ScreenContent.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/ProcessState.h"
#include "host/messaging/MessageHub.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/RectLayout.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "host/ui/UITag.h"
#include "src/bridge/EditorBridge.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/ui/CustomViewShowAds.h"
#include "src/ui/PopupStackRegistry.h"
#include "src/ui/SimpleViewController.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using host::Engine;
using host::GameObject;
using prankcall::PopupStackRegistry;

// A main screen as the prank screens are: no interstitial on becoming visible.
class Screen final : public prankcall::CustomViewShowAds {
public:
    // Empty until the setup assigns it, and ViewId() returns it as it stands.
    std::string id;
    std::string ViewId() const override { return id; }
    bool IsShowAdsOnVisible() const override { return false; }
};

using bench_support::AddContent;

// One idle frame of the app: the six main screens registered with the screen
// registry, one of them visible, and three popups pushed through the popup
// stack over it; no input.
void IdleFrameWithScreensAndStackedPopups(benchmark::State& state)
{
    host::ProcessState::ResetAll();
    host::Application::SetTargetFrameRate(60);
    auto& registry = prankcall::ServiceLocator::Instance();
    registry.Register<host::IMessageHub>(std::make_shared<host::MessageHub>());
    prankcall::GameSingleton::Instance().nativeBridge = std::make_unique<prankcall::EditorBridge>();
    // This shared pointer is kept beside the registry's so that the setup can register screens and
    // later ask for the current view.
    auto controller = std::make_shared<prankcall::SimpleViewController>();
    registry.Register<prankcall::SimpleViewController>(controller);
    PopupStackRegistry::InstallPopupValidation();

    auto& canvas = GameObject::Create("MainCanvas");
    canvas.AddComponent<host::UITag>("UI", "Main");
    host::StretchOverParent(canvas.Rect());
    std::vector<Screen*> screens;
    for (const char* id :
        { "SelectModeView", "SelectGunView", "MessageView", "InComingView", "GunView", "CallEndedView" }) {
        // Created inactive so that the component has its id and content before activation; code
        // that asks for ViewId() while the object becomes active then gets the real name, not an
        // empty string.
        auto& object = GameObject::CreateInactive(id, &canvas);
        auto& screen = object.AddComponent<Screen>();
        screen.id = id;
        AddContent(object);
        object.SetActive(true);
        controller->ViewRegister(id, screen);
        screens.push_back(&screen);
    }
    host::PopupCatalogue::Register("Popup", [](GameObject* parent) -> GameObject& {
        auto& root = GameObject::Create("Popup", parent);
        root.AddComponent<host::UIPopup>();
        AddContent(root);
        return root;
    });
    Engine::Step();
    // The screen is shown directly, not through the controller; the CurrentView() check below
    // proves that the controller learned of it.
    screens[0]->Show();
    std::vector<host::Ref<host::UIPopup>> popups;
    for (int i = 0; i < 3; ++i) {
        popups.push_back(host::PopupCatalogue::Get("Popup"));
        // Unlike a bare popup, none is given Show() or a sorting order here: all three pass the
        // same base order, and the check after RunFor(1.0) confirms that the stack made them
        // visible at 3277 or above.
        PopupStackRegistry::AddPopupToStack(popups.back(), prankcall::KeepCurrent {},
            PopupStackRegistry::BASE_ORDER_POPUP, PopupStackRegistry::STACK_NONE);
    }
    Engine::RunFor(1.0);
    for (const auto& popup : popups) {
        if (!popup || !popup->IsVisible() || popup->SortingOrder() < 3277) {
            throw std::logic_error("the popups did not settle");
        }
    }
    if (!screens[0]->IsVisible() || controller->CurrentView() != screens[0]
        || PopupStackRegistry::CurrentActive() != 3) {
        throw std::logic_error("the screen did not settle");
    }

    // Only the steps in this loop are timed; with no input and no calls on the views, the figure
    // is the standing cost of the open scene.
    for (auto _ : state) {
        Engine::Step();
    }
    host::ProcessState::ResetAll();
}

BENCHMARK(IdleFrameWithScreensAndStackedPopups)->Unit(benchmark::kMicrosecond);

} // namespace
