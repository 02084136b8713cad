/*
 * Builds the two-column mode grid and the three-column character rows by hand on top of a booted
 * app, then taps their tiles and checks what follows in the objects, the log and the recorded
 * bridge calls. The free builder functions create a row, wire its references and return its root,
 * so they can stand in as templates wherever the app code instantiates a prefab. Tests reach a
 * tile through its row's rowViews, so the order in which the builders append tiles decides which
 * entry a test is looking at. Showing, hiding and sliding take engine time, so checks on their end
 * state come after the engine has been run for longer than the animation lasts.
 */
#include "tests/src/screens/ScreensTestSupport.h"

#include "host/engine/Application.h"
#include "host/engine/Log.h"
#include "host/resources/Resources.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/AdsNativeView.h"
#include "src/bridge/FakeAdsView.h"
#include "src/bridge/VideoAdsCallback.h"
#include "src/screens/call/GunViewController.h"
#include "src/screens/extras/GunCellView.h"
#include "src/screens/extras/GunRowView.h"
#include "src/screens/extras/ModeCellItem.h"
#include "src/screens/extras/ModeCellView.h"
#include "src/screens/extras/SelectModeViewController2.h"
#include "src/screens/extras/UnlockNewWeaponPopup.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace screens_test {

namespace {

using host::Engine;
using host::GameObject;
using prankcall::ModeCellItem;
using prankcall::SoundConfig;
using prankcall::SoundType;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using AdsNativeView = prankcall::Scipts::Services::AdsNative::Views::AdsNativeView;
using FakeAdsView = prankcall::Scipts::Services::AdsNative::Views::FakeAdsView;

// The image that the button uses as its target graphic sits on the same object. The returned
// reference is to a component in the parent's tree, so callers keep no ownership.
host::Button& ButtonObject(const std::string& name, GameObject& parent)
{
    auto& object = GameObject::Create(name, &parent);
    auto& image = object.AddComponent<host::Image>();
    auto& button = object.AddComponent<host::Button>();
    button.targetGraphic = host::Ref<host::Image>(&image);
    return button;
}

// A native-ad slot whose cross-promotion tile carries the tile's tap area.
AdsNativeView& AdSlot(GameObject& parent, ModeCellItem& tile)
{
    auto& object = GameObject::Create("adsNativeView", &parent);
    auto& slot = object.AddComponent<AdsNativeView>();
    auto& content = GameObject::Create("nativeContent", &object);
    // Both the native content and the promotion image start inactive, so a test that finds the
    // promotion active knows that binding the tile switched it on.
    content.SetActive(false);
    slot.contentGameObject = host::Ref<GameObject>(&content);
    auto& fakeImage = GameObject::Create("fakeAdsView", &object).AddComponent<host::Image>();
    auto& fake = fakeImage.GetGameObject().AddComponent<FakeAdsView>();
    fake._image = host::Ref<host::Image>(&fakeImage);
    fake.listFakeAdsView = { host::Sprite { "cross_1", 10, 10 }, host::Sprite { "cross_2", 10, 10 } };
    fake.isGameOne = true;
    fakeImage.GetGameObject().SetActive(false);
    slot.fakeAdsView = host::Ref<FakeAdsView>(&fake);
    // Slot and tile share one FakeAdsView. What the slot shows or hides is therefore what a test
    // sees through the tile's own reference.
    tile.fakeAdsView = host::Ref<FakeAdsView>(&fake);
    tile.fakeAdsButton = host::Ref<host::Button>(&ButtonObject("fakeAdsButton", fakeImage.GetGameObject()));
    return slot;
}

// Builds one row of two tiles in the form a template needs: it takes the parent and returns the
// new root. The grid calls it through modeCellPrefab once for a row it has to create, so nothing
// in here may depend on a particular mode.
GameObject& ModeRow(GameObject* parent)
{
    auto& root = GameObject::Create("ModeCellView", parent);
    auto& row = root.AddComponent<prankcall::ModeCellView>();
    for (const char* name : { "left", "right" }) {
        // Created inactive and switched on only once the references below are set, so that
        // start-up code of the tile does not run against empty references.
        auto& object = GameObject::CreateInactive(name, &root);
        auto& tile = object.AddComponent<ModeCellItem>();
        tile.imageBGItem = host::Ref<host::Image>(&object.AddComponent<host::Image>());
        auto& view = GameObject::Create("modeSoundView", &object);
        tile._modeSoundView = host::Ref<GameObject>(&view);
        tile.modeSoundVisual = host::Ref<host::Image>(&GameObject::Create("visual", &view).AddComponent<host::Image>());
        tile.modeSoundName = host::Ref<host::Text>(&GameObject::Create("name", &view).AddComponent<host::Text>());
        tile.adsNativeView = host::Ref<AdsNativeView>(&AdSlot(object, tile));
        tile.openGunViewButton = host::Ref<host::Button>(&ButtonObject("openGunViewButton", object));
        object.SetActive(true);
        // Left goes in before right. Row r therefore holds modes 2r and 2r + 1, and the indexes
        // used with ModeTiles rely on that.
        row.rowViews.emplace_back(&tile);
    }
    // Refers to a tile that is already in rowViews; it is not a third one.
    row.modeCellItem = row.rowViews.front();
    return root;
}

// One catalogue entry whose texts are derived from the id, so that a check can tell entries apart:
// id 3 gives visual "v3", bgSprite "bg3" and name "mode 3".
nlohmann::json Mode(int id, const char* type)
{
    return { { "id", id }, { "soundType", type }, { "visual", "v" + std::to_string(id) },
        { "bgSprite", "bg" + std::to_string(id) }, { "name", "mode " + std::to_string(id) } };
}

class GridHomeTest : public ScreensTest {
protected:
    // The shipped data, with a mode catalogue of five: call, chat, the ad
    // tile, call, chat.
    void BootWithFiveModes()
    {
        // A private copy beside the data folder, because the catalogue in it is overwritten below
        // and the shipped assets must stay as they are. Leftovers of an aborted run are removed
        // first: a plain recursive copy reports an error when a target file already exists.
        assets = dataDir.string() + "-assets";
        std::filesystem::remove_all(assets);
        std::filesystem::copy(prankcall::DefaultAssetsDir(), assets, std::filesystem::copy_options::recursive);
        // The JSON library reads a braced list of pairs that start with a string as an object. The
        // outer braces thus give an object with the single key modeSounds, while the inner list of
        // five objects becomes an array.
        const nlohmann::json modes { { "modeSounds",
            { Mode(0, "FAKECALLVIDEO"), Mode(1, "FAKEMESSAGE"), Mode(-1, "ADS"), Mode(3, "FAKECALLVIDEO"),
                Mode(4, "FAKEMESSAGE") } } };
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the app is installed and can read it.
        std::ofstream(assets / "Database" / "ModeSoundData.json") << modes.dump();
        host::SaveFile::SetDataFolder(dataDir);
        // The factory captures the fixture's bridge state and builds the RecordingBridge on it, so
        // calls made by the app show up in bridge->calls and answers set by a test reach the app.
        prankcall::InstallApp(
            prankcall::AppSetup { assets, [state = bridge] { return std::make_unique<RecordingBridge>(state); } });
        prankcall::LaunchApp();
        // The boot counts as finished once the object FirstView no longer exists, not merely when
        // it is hidden.
        ASSERT_TRUE(Engine::RunUntil([] { return Engine::FindObject("FirstView") == nullptr; }, 600));
    }

    void TearDown() override
    {
        // The base class goes first, so the asset folder still exists while the app is being taken
        // down.
        ScreensTest::TearDown();
        std::filesystem::remove_all(assets);
    }

    // The grid home, made here: no flow of the app creates it.
    prankcall::SelectModeViewController2& MakeGrid()
    {
        // The root stays inactive until view, list, template and grid are all in place; activating
        // it earlier would start the grid without a scroller or a cell template.
        auto& root = GameObject::CreateInactive("SelectModeView 2");
        auto& view = root.AddComponent<host::UIView>();
        view.showDuration = 0.2;
        view.hideDuration = 0.2;
        auto& list = GameObject::Create("scroller", &root).AddComponent<host::ListView>();
        // The height decides how many rows are live. Three rows of 400 need 1200 of the 1600
        // available, so all three are active at once and ModeTiles can reach all six tiles without
        // scrolling.
        list.GetGameObject().Rect().sizeDelta = { 1080, 1600 };
        auto& grid = root.AddComponent<prankcall::SelectModeViewController2>();
        grid.scroller = host::Ref<host::ListView>(&list);
        grid.modeCellPrefab = std::make_shared<const host::Template>("Tests/ModeCellView", ModeRow);
        root.SetActive(true);
        // One step lets the new components start before the view is shown. The 0.5 seconds after
        // Show then outlast the 0.2 second show animation.
        Engine::Step();
        view.Show();
        Engine::RunFor(0.5);
        return grid;
    }

    // Flattens the active rows into one list, left tile before right. With the five test modes,
    // index 2 is the left tile of the second row, the ad, and index 5 is the slot past the end. A
    // cell of another type makes the reference cast throw std::bad_cast.
    static std::vector<ModeCellItem*> ModeTiles(prankcall::SelectModeViewController2& grid)
    {
        std::vector<ModeCellItem*> tiles;
        for (host::ListViewCell* cell : grid.scroller->ActiveCellViews()) {
            for (const auto& tile : dynamic_cast<prankcall::ModeCellView&>(*cell).rowViews) {
                tiles.push_back(tile.Get());
            }
        }
        return tiles;
    }

    // Set by BootWithFiveModes and deleted in TearDown. It lies next to dataDir, not inside it, so
    // the two folders have to be removed separately.
    std::filesystem::path assets;
};

TEST_F(GridHomeTest, FiveModesGiveThreeRowsAndTheLastSlotHidesItsButton)
{
    BootWithFiveModes();
    // Drops what the boot recorded, so that the ShowBanner() found below must come from making the
    // grid.
    bridge->calls.clear();
    auto& grid = MakeGrid();

    // Two modes to a row: five modes fill two rows and half of a third.
    ASSERT_EQ(grid.scroller->NumberOfCells(), 3);
    std::vector<std::string> names;
    for (host::ListViewCell* cell : grid.scroller->ActiveCellViews()) {
        names.push_back(cell->GetGameObject().Name());
    }
    // The names carry the first and last index of the row. The last one says 5 although the
    // catalogue ends at index 4, because a row is named for its full width.
    EXPECT_THAT(names, ElementsAre("Cell 0 to 1", "Cell 2 to 3", "Cell 4 to 5"));
    EXPECT_FLOAT_EQ(grid.scroller->CellSize(0), 400.0F);
    EXPECT_TRUE(std::any_of(bridge->calls.begin(), bridge->calls.end(), [](const RecordingBridge::Call& call) {
        return call.text == "ShowBanner()";
    })) << "the rectangle ad of the desktop kind";

    const auto tiles = ModeTiles(grid);
    ASSERT_EQ(tiles.size(), 6U);
    ModeCellItem& call = *tiles[0];
    EXPECT_TRUE(call.openGunViewButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(call._modeSoundView->ActiveSelf());
    // The title is a localisation key made from the sound type; the "mode 0" in the catalogue
    // entry is not what is shown.
    EXPECT_EQ(call.modeSoundName->Term(), "key_mode_FAKECALLVIDEO");
    EXPECT_EQ(call.modeSoundVisual->GetSprite()->key, "v0");
    EXPECT_EQ(call.imageBGItem->GetSprite()->key, "bg0");
    EXPECT_EQ(tiles[1]->modeSoundName->Term(), "key_mode_FAKEMESSAGE");
    // Index 5 has no mode behind it. The tile must hold no data and offer no button, or a tap
    // would act on an entry that does not exist.
    ModeCellItem& empty = *tiles[5];
    EXPECT_FALSE(empty._modeSound);
    EXPECT_FALSE(empty.openGunViewButton->GetGameObject().ActiveSelf());
}

TEST_F(GridHomeTest, TheAdTileShowsTheCrossPromotionAndCannotOpenAList)
{
    BootWithFiveModes();
    auto& grid = MakeGrid();
    ModeCellItem& ad = *ModeTiles(grid)[2];

    EXPECT_FALSE(ad._modeSoundView->ActiveSelf());
    EXPECT_TRUE(ad.fakeAdsView->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ad.openGunViewButton->GetGameObject().ActiveSelf());
    // Tap returns false because the button's object is inactive, so this also proves that no
    // handler ran.
    EXPECT_FALSE(ad.openGunViewButton->Tap());

    ASSERT_TRUE(ad.fakeAdsButton->Tap());
    EXPECT_THAT(host::Application::OpenedURLs(), Contains("market://details?id=com.prankcall.santa.video"));
    // The whole log text is compared, and it has no space between the message and the package
    // name.
    EXPECT_THAT(LogTexts(host::LogLevel::Info), Contains("Click to fake adscom.prankcall.santa.video"));

    // Rebound to a mode: the ad parts go, the button comes back.
    prankcall::ModeSound chat;
    chat.id = 1;
    chat.soundType = SoundType::FAKEMESSAGE;
    // Binds the same tile object again, as a list does when it reuses a cell. The parts that the
    // ad switched on or off must all be set anew, not just those that a mode uses.
    ad.SetData(chat);
    EXPECT_TRUE(ad._modeSoundView->ActiveSelf());
    EXPECT_FALSE(ad.fakeAdsView->GetGameObject().ActiveSelf());
    EXPECT_TRUE(ad.openGunViewButton->GetGameObject().ActiveSelf());
}

TEST_F(GridHomeTest, AModeTileOpensItsListOnlyWhileTheHomeScreenShows)
{
    BootWithFiveModes();
    auto& grid = MakeGrid();
    auto& home = View("SelectModeView");
    // The app's own home is showing after the boot, independently of the grid made here. It is
    // hidden first because the tile looks at that view's state before it opens a list.
    home.HideInstant();
    ModeCellItem& chat = *ModeTiles(grid)[1];

    // Tap is true even though no list opens: it reports that the button took the press, not that
    // the handler went on to change screens.
    ASSERT_TRUE(chat.openGunViewButton->Tap());
    Engine::RunFor(0.5);
    EXPECT_TRUE(View("SelectGunView").IsHidden());
    EXPECT_THAT(LogTexts(host::LogLevel::Info), Contains(HasSubstr("Hide selectGunView Hidden")));

    home.Show();
    Engine::RunFor(0.5);
    ASSERT_TRUE(chat.openGunViewButton->Tap());
    // Checked before the engine runs again: the home is hidden at once with the tap, whereas the
    // list needs time to show and is checked half a second later.
    EXPECT_TRUE(home.IsHidden());
    Engine::RunFor(0.5);
    EXPECT_TRUE(View("SelectGunView").IsVisible());
    // Has to stop the test on an empty list, since front() on an empty container is undefined.
    ASSERT_FALSE(List().Data().empty());
    EXPECT_EQ(List().Data().front().type, SoundType::FAKEMESSAGE);
}

TEST_F(GridHomeTest, TheSlideInEffectMovesOutAndBack)
{
    BootWithFiveModes();
    auto& grid = MakeGrid();
    auto& button = GameObject::Create("button");
    button.SetActive(false);
    button.Rect().anchoredPosition.x = 50;
    // The offset is added to the current position: 50 - 400 puts the button at -350 immediately,
    // and it then slides back to 50 within the 0.5 seconds given. The call also activates the
    // button, which starts inactive here.
    grid.ButtonEffect(button, -400, 0.5F);
    EXPECT_TRUE(button.ActiveSelf());
    EXPECT_FLOAT_EQ(button.Rect().anchoredPosition.x, -350);
    Engine::RunFor(0.6);
    EXPECT_FLOAT_EQ(button.Rect().anchoredPosition.x, 50);
}

// Builds one row of three character tiles. As in ModeRow, a tile is inactive until it is wired,
// and the order a, b, c is the order in which SetData hands out entries.
GameObject& GunRow(GameObject* parent)
{
    auto& root = GameObject::Create("GunCellView", parent);
    auto& row = root.AddComponent<prankcall::GunCellView>();
    for (const char* name : { "a", "b", "c" }) {
        auto& object = GameObject::CreateInactive(name, &root);
        auto& tile = object.AddComponent<prankcall::GunRowView>();
        // Everything visible hangs below this child, the button included. A slot without an entry
        // hides the content and leaves the tile's own object active.
        auto& content = GameObject::Create("content", &object);
        tile.content = host::Ref<GameObject>(&content);
        tile.contentCanvasGroup = host::Ref<host::CanvasGroup>(&content.AddComponent<host::CanvasGroup>());
        tile.bgImage = host::Ref<host::Image>(&content.AddComponent<host::Image>());
        auto& gunView = GameObject::Create("gunView", &content);
        tile.gunView = host::Ref<GameObject>(&gunView);
        tile.gunVisual = host::Ref<host::Image>(&GameObject::Create("gunVisual", &gunView).AddComponent<host::Image>());
        tile.gunName = host::Ref<host::Text>(&GameObject::Create("gunName", &gunView).AddComponent<host::Text>());
        tile.lockView = host::Ref<GameObject>(&GameObject::Create("lockView", &gunView));
        tile.fakeAdsView = host::Ref<GameObject>(&GameObject::Create("fakeAdsView", &content));
        tile.openGunViewButton = host::Ref<host::Button>(&ButtonObject("openGunViewButton", content));
        object.SetActive(true);
        row.rowViews.emplace_back(&tile);
    }
    row.cellItemPrefab = row.rowViews.front();
    return root;
}

class GunGridTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        // Set before the boot, so that the app gets this answer from the first time it asks.
        bridge->answers["IsVideoRewardAvailable"] = true;
        Boot();
        host::Resources::RegisterTemplate("Tests/GunCellView", GunRow);
        // With no parent the row becomes a root object. The engine owns it, and the row member is
        // only a plain pointer into it.
        row = host::Resources::Instantiate("Tests/GunCellView", nullptr).GetComponent<prankcall::GunCellView>();
        // The tiles hook their buttons when they start.
        Engine::Step();
    }

    static std::shared_ptr<prankcall::GunDataController> Guns()
    {
        return prankcall::ServiceLocator::Instance().Resolve<prankcall::GunDataController>();
    }

    // Finds a character by its lock state instead of a fixed id, so the tests survive changes to
    // the shipped catalogue. If none matches it throws, which points at the catalogue rather than
    // at the code under test.
    static SoundConfig FirstWith(bool unlocked)
    {
        for (const SoundConfig& config : Catalogue(SoundType::FAKECALLVIDEO)) {
            if (config.type == SoundType::FAKECALLVIDEO && Guns()->IsGunUnlocked(config.type, config.id) == unlocked) {
                return config;
            }
        }
        throw std::logic_error("the shipped catalogue has no such character");
    }

    // Null is an ordinary result and means that no popup of that name is up. Look the popup up
    // again after closing and reopening it instead of keeping the old pointer.
    static host::UIPopup* Shown(const std::string& name)
    {
        for (host::UIPopup* popup : host::PopupCatalogue::ShownPopups()) {
            if (popup->PopupName() == name) {
                return popup;
            }
        }
        return nullptr;
    }

    prankcall::GunCellView* row = nullptr;
};

TEST_F(GunGridTest, ARowShowsItsEntriesAndHidesTheSlotsWithoutOne)
{
    const SoundConfig locked = FirstWith(false);
    const SoundConfig free = FirstWith(true);
    // The first argument is the index of the entry for slot 0. Slots 0 and 1 get the two entries
    // here, and slot 2 would need entry 2, which is past the end.
    row->SetData(0, { locked, free });

    auto& first = *row->rowViews[0];
    EXPECT_TRUE(first.content->ActiveSelf());
    EXPECT_TRUE(first.lockView->ActiveSelf());
    EXPECT_EQ(first.gunName->Term(), "key_gun_name_FAKECALLVIDEO_" + std::to_string(locked.id));
    EXPECT_EQ(first.gunVisual->GetGameObject().Rect().localEulerAngles, (host::Vector3 { 180, 0, -90 }));
    EXPECT_FALSE(first.fakeAdsView->ActiveSelf());
    EXPECT_FALSE(row->rowViews[1]->lockView->ActiveSelf());
    EXPECT_FALSE(row->rowViews[2]->content->ActiveSelf());
    EXPECT_FALSE(row->rowViews[2]->_gunConfig);

    // Rebound further down the list: the earlier entries leave nothing behind.
    row->SetData(1, { locked, free });
    // The start index counts entries, not rows: from 1, slot 0 now takes the second entry, and
    // slot 1 is already past the end of the two.
    EXPECT_EQ(row->rowViews[0]->_gunConfig, free);
    EXPECT_FALSE(row->rowViews[1]->content->ActiveSelf());
}

TEST_F(GunGridTest, ALockedCharacterUnlocksOnlyThroughACompletedVideo)
{
    const SoundConfig locked = FirstWith(false);
    row->SetData(0, { locked });
    auto& tile = *row->rowViews[0];

    ASSERT_TRUE(tile.openGunViewButton->Tap());
    Engine::RunFor(0.5);
    host::UIPopup* popup = Shown("UnlockNewWeaponPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_customSortingOrder, 3277);
    auto& unlock = *popup->GetGameObject().GetComponent<prankcall::UnlockNewWeaponPopup>();
    EXPECT_EQ(unlock.gunName->Term(), "key_gun_name_FAKECALLVIDEO_" + std::to_string(locked.id));
    // First way out: closing the popup must leave the character locked. The second round below
    // goes through the video instead.
    ASSERT_TRUE(unlock.closeButton->Tap());
    Engine::RunFor(0.5);
    EXPECT_EQ(Shown("UnlockNewWeaponPopup"), nullptr);
    EXPECT_FALSE(Guns()->IsGunUnlocked(locked.type, locked.id));

    ASSERT_TRUE(tile.openGunViewButton->Tap());
    Engine::RunFor(0.5);
    popup = Shown("UnlockNewWeaponPopup");
    ASSERT_NE(popup, nullptr);
    // Cleared just before the unlock tap and not again, so both the video request and the unlock
    // event below stem from this round.
    bridge->calls.clear();
    ASSERT_TRUE(popup->GetGameObject().Find("unlockButton")->GetComponent<host::Button>()->Tap());
    // The request code carries the character: 99 plus its id, so id 3 would ask with 102. The
    // reward further down must bring back the same code for the unlock to reach this character.
    const std::string code = std::to_string(99 + locked.id);
    EXPECT_TRUE(std::any_of(bridge->calls.begin(), bridge->calls.end(),
        [&code](const RecordingBridge::Call& call) { return call.text == "ShowVideoAds(, " + code + ")"; }));
    Engine::RunFor(0.5);
    EXPECT_EQ(Shown("UnlockNewWeaponPopup"), nullptr);
    // The popup is already gone, but no reward has arrived. Closing the popup and asking for the
    // video must not unlock anything by themselves.
    EXPECT_FALSE(Guns()->IsGunUnlocked(locked.type, locked.id)) << "the video was left unfinished";

    prankcall::VideoAdsCallback reward { nullptr };
    reward.requestCode = 99 + locked.id;
    // Plays the part of the platform reporting a finished video, by handing the callback straight
    // to AdsHelper.
    prankcall::ServiceLocator::Instance().Resolve<prankcall::AdsHelper>()->OnVideoAdsCallback(reward);
    EXPECT_TRUE(Guns()->IsGunUnlocked(locked.type, locked.id));
    EXPECT_TRUE(std::any_of(bridge->calls.begin(), bridge->calls.end(), [&locked](const RecordingBridge::Call& call) {
        return call.text == "LogEvent(unlock_gun, {\"name\":\"" + std::to_string(locked.id) + "\"})";
    })) << testing::PrintToString(bridge->calls);
}

TEST_F(GunGridTest, AnUnlockedCharacterGoesStraightToTheCallUnlessTheListIsHiding)
{
    const SoundConfig free = FirstWith(true);
    row->SetData(0, { free });
    auto& tile = *row->rowViews[0];
    // The tapped tile belongs to the row made in SetUp, not to this list. The list is opened only
    // to give SelectGunView the state that the tile's handler reads.
    OpenList(SoundType::FAKECALLVIDEO);
    View("SelectGunView").Hide();
    // The engine must not run between Hide and the tap, or the view could finish hiding and the
    // test would miss the state in between.
    ASSERT_TRUE(View("SelectGunView").IsHiding());

    ASSERT_TRUE(tile.openGunViewButton->Tap());
    EXPECT_THAT(LogTexts(host::LogLevel::Info), Contains(HasSubstr("Hide selectGunView Hiding")));
    Engine::RunFor(0.5);
    EXPECT_TRUE(View("GunView").IsHidden());

    // The same tile is tapped again with the list fully open, so the view's state is the only
    // thing that differs from the first attempt.
    OpenList(SoundType::FAKECALLVIDEO);
    ASSERT_TRUE(tile.openGunViewButton->Tap());
    EXPECT_TRUE(View("SelectGunView").IsHidden());
    EXPECT_THAT(LogTexts(host::LogLevel::Info), Contains(HasSubstr("openGunViewButton PointerUp")));
    Engine::RunFor(0.5);
    // Not being hidden is enough here; it also holds while the call view is still on its way in.
    EXPECT_FALSE(View("GunView").IsHidden());
}

} // namespace

} // namespace screens_test
