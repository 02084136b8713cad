/*
 * Times one Engine::Step over six screens and three popups, once at rest and once with the popups
 * hiding and showing again. Both benchmarks start from a reset process state, build the scene and
 * call RunFor(1.0) ahead of the timed loop, so the cost of creating and opening it stays out of
 * the figure. A scene whose first screen is not visible by then throws instead of being measured.
 */
#include "bench/support/ScreenContent.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/ProcessState.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/RectLayout.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "host/ui/UITag.h"
#include "host/ui/UIView.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using host::Engine;
using host::GameObject;

using bench_support::AddContent;

// The scene both frames run: six screens created under the main canvas, one
// of them shown.
std::vector<host::UIView*> SixScreens()
{
    auto& canvas = GameObject::Create("MainCanvas");
    canvas.AddComponent<host::UITag>("UI", "Main");
    host::StretchOverParent(canvas.Rect());
    std::vector<host::UIView*> views;
    for (int i = 0; i < 6; ++i) {
        auto& screen = GameObject::Create("Screen " + std::to_string(i), &canvas);
        views.push_back(&screen.AddComponent<host::UIView>());
        AddContent(screen);
    }
    Engine::Step();
    views[0]->Show();
    return views;
}

// One frame of an idle app: the six screens, one of them visible, and three
// popups stacked over it, with no input.
void IdleFrameWithScreensAndPopups(benchmark::State& state)
{
    // The library may call this function several times with different iteration counts, so each
    // call builds its own scene between two resets.
    host::ProcessState::ResetAll();
    host::Application::SetTargetFrameRate(60);
    host::PopupCatalogue::Register("Popup", [](GameObject* parent) -> GameObject& {
        auto& root = GameObject::Create("Popup", parent);
        root.AddComponent<host::UIPopup>();
        AddContent(root);
        return root;
    });
    const std::vector<host::UIView*> views = SixScreens();
    std::vector<host::Ref<host::UIPopup>> popups;
    for (int i = 0; i < 3; ++i) {
        auto popup = host::PopupCatalogue::Get("Popup");
        // The orders are 3277, 3278 and 3279, so no two popups share one; the check below tests
        // only the lower bound.
        popup->SetSortingOrder(3277 + i);
        popup->Show();
        popups.push_back(popup);
    }
    Engine::RunFor(1.0);
    for (const auto& popup : popups) {
        if (!popup || !popup->IsVisible() || popup->SortingOrder() < 3277) {
            throw std::logic_error("the popups did not settle");
        }
    }
    if (!views[0]->IsVisible()) {
        throw std::logic_error("the screen did not settle");
    }

    for (auto _ : state) {
        Engine::Step();
    }
    host::ProcessState::ResetAll();
}

BENCHMARK(IdleFrameWithScreensAndPopups)->Unit(benchmark::kMicrosecond);

// The same frame, over the same six screens, while the three popups animate
// in and out, to show what a frame with transitions costs beside the idle one.
void FrameWithAnimatingPopups(benchmark::State& state)
{
    host::ProcessState::ResetAll();
    host::Application::SetTargetFrameRate(60);
    const std::vector<host::UIView*> views = SixScreens();
    host::PopupCatalogue::Register("Popup", [](GameObject* parent) -> GameObject& {
        auto& root = GameObject::Create("Popup", parent);
        auto& popup = root.AddComponent<host::UIPopup>();
        // The same three popups are hidden and shown again for the whole run, and the loop
        // dereferences their Refs without a null test, so hiding must not destroy them.
        popup.destroyOnHidden = false;
        AddContent(root);
        return root;
    });
    std::vector<host::Ref<host::UIPopup>> popups;
    for (int i = 0; i < 3; ++i) {
        popups.push_back(host::PopupCatalogue::Get("Popup"));
        popups.back()->ShowInstant();
    }
    Engine::RunFor(1.0);
    if (!views[0]->IsVisible()) {
        throw std::logic_error("the screen did not settle");
    }
    for (auto _ : state) {
        // A popup in transition is neither visible nor hidden, so it gets no call and the frame
        // only advances it. The polling and the Show and Hide calls are part of the measured time.
        for (const auto& popup : popups) {
            if (popup->IsVisible()) {
                popup->Hide();
            } else if (popup->IsHidden()) {
                popup->Show();
            }
        }
        Engine::Step();
    }
    host::ProcessState::ResetAll();
}

BENCHMARK(FrameWithAnimatingPopups)->Unit(benchmark::kMicrosecond);

} // namespace
