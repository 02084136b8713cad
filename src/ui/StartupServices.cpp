/*
 * Builds the native bridge and the app's services and files them in ServiceLocator for a root
 * object. Install only stores the factory inside a callback; the building happens in Run, once
 * that callback is called with a root object. The order in Run matters, since some constructors
 * use what was made before them.
 */
#include "src/ui/StartupServices.h"

#include "host/messaging/MessageHub.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/AnalyticHelper.h"
#include "src/bridge/AndroidNotificationHelper.h"
#include "src/bridge/DefaultBridge.h"
#include "src/bridge/TracingBridge.h"
#include "src/core/AssetLoader.h"
#include "src/core/CustomRandom.h"
#include "src/core/GameSingleton.h"
#include "src/core/IRandomService.h"
#include "src/core/ServiceLocator.h"
#include "src/data/AnalyticDataController.h"
#include "src/data/BackgroundDataController.h"
#include "src/data/GunDataController.h"
#include "src/data/SettingController.h"
#include "src/ui/SimpleViewController.h"

#include <stdexcept>

namespace prankcall {

void StartupServices::Install(BridgeFactory factory)
{
    GameSingleton::SetServiceSetup([factory = std::move(factory)](GameSingleton& root) { Run(root, factory); });
}

void StartupServices::Run(GameSingleton& root, const BridgeFactory& factory)
{
    // An empty factory means the default bridge; the check below covers a bridge that came out
    // null.
    root.nativeBridge = Traced(factory ? factory() : MakeDefaultBridge());
    if (!root.nativeBridge) {
        throw std::logic_error("the bridge factory of the root object made no bridge");
    }
    ServiceLocator& services = ServiceLocator::Instance();
    services.Register<host::IMessageHub>(std::make_shared<host::MessageHub>());
    services.Register<AnalyticHelper>(std::make_shared<AnalyticHelper>());
    services.Register<SettingController>(std::make_shared<SettingController>());
    services.Register<AnalyticDataController>(std::make_shared<AnalyticDataController>());
    services.Register<BackgroundDataController>(std::make_shared<BackgroundDataController>());
    services.Register<GunDataController>(std::make_shared<GunDataController>());
    services.Register<IRandomService>(std::make_shared<CustomRandom>());
    services.Register<AssetLoader>(std::make_shared<AssetLoader>());
    // Its constructor resolves the hub and throws when there is none, so it has to come after the
    // hub's registration.
    services.Register<SimpleViewController>(std::make_shared<SimpleViewController>());
    // Takes a reference to the bridge kept in the root object, so the bridge has to exist by now.
    services.Register<AdsHelper>(std::make_shared<AdsHelper>(*root.nativeBridge));
    services.Register<AndroidNotificationHelper>(std::make_shared<AndroidNotificationHelper>());
}

} // namespace prankcall
