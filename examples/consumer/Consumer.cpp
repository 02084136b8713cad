// Boots the app headless on the desktop bridge and plays a scenario on it:
//   prankcall-consumer DATA_DIR [SCENARIO [ASSETS_DIR]]
// Without SCENARIO the main road shipped with the app, without ASSETS_DIR
// the assets shipped with it.

#include "app/Runner.h"
#include "host/engine/ProcessState.h"

#include <exception>
#include <iostream>
#include <utility>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: prankcall-consumer DATA_DIR [SCENARIO [ASSETS_DIR]]\n";
        return 2;
    }
    prankcall::RunOptions options;
    options.dataDir = argv[1];
    if (argc > 2) {
        options.scenario = argv[2];
    }
    if (argc > 3) {
        options.assetsDir = argv[3];
    }
    options.bridge = prankcall::BridgeKind::Desktop;
    options.clock = "2026-03-10T15:00";
    options.seed = 1;
    try {
        prankcall::Runner runner(std::move(options), std::cout, std::cerr);
        const prankcall::RunStatus status = runner.Run();
        host::ProcessState::ResetAll();
        return static_cast<int>(status);
    } catch (const std::exception& error) {
        std::cerr << "prankcall-consumer: " << error.what() << '\n';
        return 3;
    }
}
