#pragma once

#include "app/App.h"
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/listview/ListView.h"
#include "host/messaging/IMessageHub.h"
#include "host/savefile/SaveFile.h"
#include "host/ui/UIView.h"
#include "src/core/ServiceLocator.h"
#include "src/data/GunDataController.h"
#include "src/screens/lists/SelectGunViewController.h"
#include "src/screens/lists/SoundCellItem.h"
#include "src/screens/lists/SoundCellView.h"
#include "src/ui/SimpleViewController.h"
#include "tests/support/DataFolderTest.h"
#include "tests/support/bridge/RecordingBridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace screens_test {

using testing_support::RecordingBridge;

// The app booted in-process with its templates and a recording bridge that
// answers as the desktop stub does, on a data folder of its own. Remote values
// and answers set before Boot hold from the start.
class ScreensTest : public testing_support::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        bridge = std::make_shared<RecordingBridge::State>(RecordingBridge::Defaults::DesktopStub);
    }

    // Launches the app and runs until the loading view has gone.
    void Boot()
    {
        host::SaveFile::SetDataFolder(dataDir);
        prankcall::InstallApp(prankcall::AppSetup {
            prankcall::DefaultAssetsDir(), [state = bridge] { return std::make_unique<RecordingBridge>(state); } });
        prankcall::LaunchApp();
        ASSERT_TRUE(host::Engine::RunUntil([] { return host::Engine::FindObject("FirstView") == nullptr; }, 600))
            << "the loading view never went";
    }

    static std::shared_ptr<prankcall::SimpleViewController> Views()
    {
        return prankcall::ServiceLocator::Instance().Resolve<prankcall::SimpleViewController>();
    }

    static host::UIView& View(const std::string& id)
    {
        host::UIView* view = Views()->GetView(id);
        if (view == nullptr) {
            throw std::logic_error("no view " + id);
        }
        return *view;
    }

    static prankcall::SelectGunViewController& List()
    {
        return *View("SelectGunView").GetGameObject().GetComponent<prankcall::SelectGunViewController>();
    }

    static std::vector<prankcall::SoundConfig> Catalogue(prankcall::SoundType type)
    {
        return *prankcall::ServiceLocator::Instance().Resolve<prankcall::GunDataController>()->GetSoundByType(type);
    }

    // Opens the list of the type as the home screen does, and lets it finish showing.
    static void OpenList(prankcall::SoundType type)
    {
        List().Init(type);
        View("SelectGunView").Show();
        View("SelectModeView").HideInstant();
        host::Engine::RunUntil([] { return View("SelectGunView").IsVisible(); }, 120);
    }

    // The tiles of the list's active rows, top row first, left to right.
    static std::vector<prankcall::SoundCellItem*> Tiles()
    {
        std::vector<prankcall::SoundCellItem*> tiles;
        for (host::ListViewCell* cell : List().scroller->ActiveCellViews()) {
            for (const auto& tile : dynamic_cast<prankcall::SoundCellView&>(*cell).rowViews) {
                tiles.push_back(tile.Get());
            }
        }
        return tiles;
    }

    // The active tile bound to the entry, or null.
    static prankcall::SoundCellItem* TileOf(prankcall::SoundType type, int32_t id)
    {
        for (auto* tile : Tiles()) {
            if (tile->BoundConfig() && tile->BoundConfig()->type == type && tile->BoundConfig()->id == id) {
                return tile;
            }
        }
        return nullptr;
    }

    static bool Active(const host::Component* component)
    {
        return component != nullptr && component->GetGameObject().ActiveSelf();
    }
    static bool Active(const host::GameObject* object) { return object != nullptr && object->ActiveSelf(); }

    std::shared_ptr<RecordingBridge::State> bridge;
};

} // namespace screens_test
