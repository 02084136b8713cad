#pragma once

#include "src/ui/StartupServices.h"

#include <filesystem>

namespace prankcall {

// The desktop composition of the app: what the phone build's editor data and
// packaging give the system, set up in a fresh process.
struct AppSetup {
    // The data files: catalogues, media catalogue, localisation terms.
    std::filesystem::path assetsDir;
    // The bridges of the root object and of the callback receiver.
    StartupServices::BridgeFactory bridgeFactory;
};

// The data files shipped with the app (ShippedData): installed beside the
// command, in the source tree for a program of the build tree.
std::filesystem::path DefaultAssetsDir();

// Makes the process ready for a launch: the data files, the catalogue
// converters, the screen and popup templates, the first scene, the root
// object's service set-up and the receiver's bridge. A process reset undoes
// all of it. Throws std::runtime_error when a data file cannot be read.
void InstallApp(const AppSetup& setup);

// Registers the templates the screens and popups are built from: screens by
// their "Views/..." resource paths, popups by name.
void RegisterTemplates();

// Loads the first scene: the app comes alive.
void LaunchApp();

} // namespace prankcall
