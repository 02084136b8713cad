#include "app/App.h"
#include "app/BridgeChoice.h"
#include "app/BridgeScript.h"
#include "host/effects/Haptics.h"
#include "host/engine/Engine.h"
#include "host/engine/ProcessState.h"
#include "host/media/SoundManager.h"
#include "host/savefile/SaveFile.h"
#include "host/ui/UIPopup.h"
#include "host/ui/UIView.h"
#include "src/core/GameConstants.h"
#include "src/core/ServiceLocator.h"
#include "src/screens/random_popup/VideoCallNotificationView.h"
#include "src/ui/SimpleViewController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

using host::Engine;

std::filesystem::path DataFolder()
{
    return std::filesystem::temp_directory_path() / ("prankcall-random-popup-bench-" + std::to_string(::getpid()));
}

prankcall::SimpleViewController& Registry()
{
    return *prankcall::ServiceLocator::Instance().Resolve<prankcall::SimpleViewController>();
}

host::UIPopup* RandomPopup()
{
    return Registry().RandomMessagePopup().Get();
}

bool Ringing()
{
    host::UIPopup* popup = RandomPopup();
    if (popup == nullptr || !popup->IsVisible()) {
        return false;
    }
    auto* layout = popup->GetGameObject().GetComponentInChildren<prankcall::VideoCallNotificationView>();
    return layout != nullptr && layout->IsRinging();
}

bool HomeScreenVisible()
{
    host::UIView* home = Registry().GetView(std::string(prankcall::GameConstants::SELECT_MODE_VIEW_NAME));
    return home != nullptr && home->IsVisible();
}

// Ends the ringing popup and runs until the timer brings the next one up and
// it rings.
bool RingAgain()
{
    if (host::UIPopup* popup = RandomPopup()) {
        popup->HideInstant();
    }
    return Engine::RunUntil(Ringing, 1200);
}

// One frame of the home screen while the random popup rings: the full-screen
// call with its looping ringtone, its pulse wait and its auto-hide timer, on
// the desktop's remote values but a close time long enough that the popup
// rings through a measured stretch. Every 600 frames, untimed, the popup is
// replaced by the next one, so that the pulses never run out.
void BM_HomeFrameWithRingingPopup(benchmark::State& state)
{
    const auto folder = DataFolder();
    std::filesystem::remove_all(folder);
    host::ProcessState::ResetAll();
    host::SaveFile::SetDataFolder(folder);
    auto script = std::make_shared<prankcall::BridgeScript>();
    script->SetRemote("timer_close_caller_notification", "600");
    prankcall::InstallApp(prankcall::AppSetup {
        prankcall::DefaultAssetsDir(), prankcall::MakeBridgeFactory(prankcall::BridgeKind::Scripted, script) });
    prankcall::LaunchApp();
    if (!Engine::RunUntil(HomeScreenVisible, 600) || !Engine::RunUntil(Ringing, 1200)) {
        state.SkipWithError("the random popup did not ring over the home screen");
        return;
    }
    int frames = 0;
    const int pulsesBefore = host::Haptics::PlayedCount();
    for (auto _ : state) {
        if (++frames % 600 == 0) {
            state.PauseTiming();
            if (!RingAgain()) {
                state.SkipWithError("the next random popup did not ring");
                break;
            }
            state.ResumeTiming();
        }
        Engine::Step();
    }
    if (!Ringing() || host::SoundManager::PlayingCount() == 0) {
        state.SkipWithError("the popup stopped ringing during the run");
    }
    // About one a second of app time: the pulses ran throughout.
    state.counters["pulses"] = static_cast<double>(host::Haptics::PlayedCount() - pulsesBefore);
    state.counters["frames"] = static_cast<double>(frames);
    host::SaveFile::Drain();
    host::ProcessState::ResetAll();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HomeFrameWithRingingPopup)->Unit(benchmark::kMicrosecond);

} // namespace
