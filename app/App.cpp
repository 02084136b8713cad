#include "app/App.h"

#include "app/CallScreens.h"
#include "app/DataFolders.h"
#include "app/FirstScene.h"
#include "app/MessageScreen.h"
#include "app/Popups.h"
#include "app/RandomNotification.h"
#include "app/ScreenPopups.h"
#include "app/SelectScreens.h"
#include "app/SettingsPopups.h"
#include "host/assets/Assets.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/localization/Localization.h"
#include "host/resources/Resources.h"
#include "host/ui/UIView.h"
#include "src/bridge/ZelvoSdkHelper.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/data/CatalogueAssets.h"
#include "src/screens/lists/SelectGunViewController.h"
#include "src/screens/shared/ListReturn.h"
#include "src/ui/SimpleViewController.h"

namespace prankcall {

std::filesystem::path DefaultAssetsDir()
{
    return ShippedData().assets;
}

void RegisterTemplates()
{
    // A screen without a template here is missing from the registry: the
    // loading view logs its path and the start-up goes on.
    RegisterCommonPopups();
    RegisterRandomNotification();
    RegisterSelectScreens();
    RegisterSettingsPopups();
    RegisterCallScreens();
    RegisterScreenPopups();
    RegisterMessageScreen();
}

void InstallApp(const AppSetup& setup)
{
    host::Resources::SetDataRoot(setup.assetsDir);
    host::Assets::LoadCatalogue(setup.assetsDir / "media.json");
    host::Localization::Instance().LoadTermsFile(setup.assetsDir / "localization" / "terms.json");
    // Before the first screen is built, so that the loading screen speaks it.
    host::Localization::Instance().RestorePickedLanguage();
    RegisterCatalogueAssets();
    RegisterTemplates();
    StartupServices::Install(setup.bridgeFactory);
    // The random call/message timer reaches the screen registry through this.
    GameSingleton::SetRandomMessagePresenter(
        [](int kind) { ServiceLocator::Instance().Resolve<SimpleViewController>()->ShowRandomMessagePopup(kind); });
    // The call-ended screen and the chat reach the character list through this.
    ListReturn::Install([](host::UIView& list, SoundType type) {
        if (auto* characters = list.GetGameObject().GetComponent<SelectGunViewController>()) {
            characters->Init(type);
        }
    });
    ZelvoSdkHelper::SetBridgeFactory(setup.bridgeFactory);
    RegisterFirstScene();
}

void LaunchApp()
{
    host::Engine::LoadScene(FIRST_SCENE_INDEX);
}

} // namespace prankcall
