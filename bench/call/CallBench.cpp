#include "app/App.h"
#include "host/engine/Engine.h"
#include "host/engine/ProcessState.h"
#include "host/media/VideoPlayer.h"
#include "host/media/WebCam.h"
#include "host/savefile/SaveFile.h"
#include "host/ui/UIView.h"
#include "src/bridge/EditorBridge.h"
#include "src/core/ServiceLocator.h"
#include "src/data/GunDataController.h"
#include "src/screens/call/GunViewController.h"
#include "src/ui/SimpleViewController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

// The app booted on the desktop stub with a front camera, a video call
// answered and running: its clip playing (long enough not to end during the
// run), the camera preview started, the call timer counting and the banner
// laid out. One iteration is one frame of the whole app, host and system.
void BM_FrameOfTheInCallScreen(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / ("prankcall-call-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    host::ProcessState::ResetAll();
    host::SaveFile::SetDataFolder(folder);
    host::CameraDevices::SetDevices({ { "Back Camera", false }, { "Front Camera", true } });
    prankcall::InstallApp(prankcall::AppSetup {
        prankcall::DefaultAssetsDir(), [] { return std::make_unique<prankcall::EditorBridge>(); } });
    prankcall::LaunchApp();
    host::Engine::RunFor(4);

    auto views = prankcall::ServiceLocator::Instance().Resolve<prankcall::SimpleViewController>();
    host::UIView* view = views->GetView("GunView");
    auto* call = view == nullptr ? nullptr : view->GetGameObject().GetComponent<prankcall::GunViewController>();
    if (call == nullptr) {
        throw std::logic_error("the in-call screen is missing");
    }
    const auto characters
        = prankcall::ServiceLocator::Instance().Resolve<prankcall::GunDataController>()->GetSoundByType(
            prankcall::SoundType::FAKECALLVIDEO);
    call->Init(characters->front());
    // Years of app time: the run's frames never reach its end.
    constexpr double Length = 1e9;
    call->SetVideoClip(std::make_shared<const host::VideoClip>(host::VideoClip { "Videos/Video_1", Length }));
    view->Show();
    host::Engine::RunFor(2);
    if (!call->myVideoPlayer->IsPlaying() || call->CameraTexture() == nullptr || !call->CameraTexture()->IsPlaying()) {
        throw std::logic_error("the call is not running");
    }

    for (auto _ : state) {
        host::Engine::Step();
    }
    benchmark::DoNotOptimize(call->myVideoPlayer->Time());
    if (!call->myVideoPlayer || !call->myVideoPlayer->IsPlaying()) {
        state.SkipWithError("the clip ended during the run");
    }
    host::SaveFile::Drain();
    host::ProcessState::ResetAll();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FrameOfTheInCallScreen);

} // namespace
