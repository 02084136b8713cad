/*
 * Checks the background picker in both its forms, the popup and a full screen, over the catalogue
 * held by BackgroundDataController. A tap on an open tile publishes a selection, which moves the
 * mark and refreshes the shown background; a tap on a locked one opens an offer whose video reward
 * unlocks it. The service must be started before the picker opens, or the grid stays empty. Broker
 * spies and the recording bridge show which events and ad calls each step causes.
 */
#include "tests/src/screens/ScreensTestSupport.h"

#include "host/engine/Log.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/VideoAdsCallback.h"
#include "src/core/LoadingEvents.h"
#include "src/data/BackgroundDataController.h"
#include "src/screens/extras/BackGroundSelectUIPopop.h"
#include "src/screens/extras/BackgroundCellView.h"
#include "src/screens/extras/BackgroundController.h"
#include "src/screens/extras/BackgroundRowView.h"
#include "src/screens/extras/SelectBackGroundButton.h"
#include "src/screens/extras/SelectBackgroundController.h"
#include "src/screens/extras/SelectBackgroundUIView.h"
#include "src/screens/extras/UnlockBackgroundPopup.h"
#include "tests/support/BrokerSpy.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace screens_test {

namespace {

using host::Engine;
using host::GameObject;
using host::PopupCatalogue;
using prankcall::BackgroundCellView;
using prankcall::BackgroundDataController;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing_support::BrokerSpy;

class BackgroundPickerTest : public ScreensTest {
protected:
    // Resolved anew on each call, so a test that boots more than once does not hold on to the
    // service of an ended process.
    static std::shared_ptr<BackgroundDataController> Service()
    {
        return prankcall::ServiceLocator::Instance().Resolve<BackgroundDataController>();
    }

    // The start-up flow leaves the service alone; these tests start it.
    static void StartService()
    {
        // The catalogue is not there as soon as Start returns, so the engine runs until the
        // configs appear. Opening the picker earlier would give an empty grid. The helper returns
        // void because ASSERT_TRUE cannot be used in a function that returns a value.
        Service()->Start();
        ASSERT_TRUE(Engine::RunUntil([] { return Service()->GetBackgroundConfigs() != nullptr; }, 10));
    }

    // Clicks a button made just for this, waits for the popup to open and returns it by reference.
    // It uses EXPECT instead of ASSERT because it returns a value, so the test goes on even when
    // no popup is found.
    static host::Ref<host::UIPopup> OpenPicker()
    {
        GameObject::Create("backgroundButton").AddComponent<prankcall::SelectBackGroundButton>().OnClick();
        Engine::RunFor(0.5);
        host::UIPopup* shown = Shown("SelectBackGroundUIPopup");
        EXPECT_NE(shown, nullptr);
        return host::Ref<host::UIPopup>(shown);
    }

    // Finds a popup on screen by name, or gives null. The tests also use the null to prove that a
    // popup has closed or did not open.
    static host::UIPopup* Shown(const std::string& name)
    {
        for (host::UIPopup* popup : PopupCatalogue::ShownPopups()) {
            if (popup->PopupName() == name) {
                return popup;
            }
        }
        return nullptr;
    }

    static prankcall::BackGroundSelectUIPopop& Picker(const host::Ref<host::UIPopup>& popup)
    {
        return *popup->GetGameObject().GetComponent<prankcall::BackGroundSelectUIPopop>();
    }

    // Flattens the rows into one vector, row by row and left to right, so with the whole grid
    // built the index equals the background's place in the catalogue. The cast to a reference
    // throws if a cell is not a background row.
    static std::vector<BackgroundCellView*> TilesOf(host::ListView& list)
    {
        std::vector<BackgroundCellView*> tiles;
        for (host::ListViewCell* cell : list.ActiveCellViews()) {
            for (const auto& tile : dynamic_cast<prankcall::BackgroundRowView&>(*cell).rowViews) {
                tiles.push_back(tile.Get());
            }
        }
        return tiles;
    }

    // Searches by id and passes over tiles without a config, such as the spare one in an odd
    // catalogue. Gives null when no built tile shows the id.
    static BackgroundCellView* TileOf(host::ListView& list, int32_t id)
    {
        for (BackgroundCellView* tile : TilesOf(list)) {
            if (tile->_config && tile->_config->id == id) {
                return tile;
            }
        }
        return nullptr;
    }

    // The texts of the recorded calls in order, whatever their kind.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> texts;
        for (const auto& call : bridge->calls) {
            texts.push_back(call.text);
        }
        return texts;
    }
};

TEST_F(BackgroundPickerTest, TheStartedServiceFillsTheGridTwoToARowWithLockAndSelectionMarks)
{
    Boot();
    StartService();
    auto popup = OpenPicker();
    auto& picker = Picker(popup);
    host::ListView& list = *picker.scroller;

    // Five backgrounds at two to a row need three rows, the last one half full.
    ASSERT_EQ(list.NumberOfCells(), 3);
    std::vector<std::string> names;
    for (host::ListViewCell* cell : list.ActiveCellViews()) {
        names.push_back(cell->GetGameObject().Name());
    }
    // The last row is named up to index 5 although the catalogue ends at 4: names follow the row
    // width, not the data.
    EXPECT_THAT(names, ElementsAre("Cell 0 to 1", "Cell 2 to 3", "Cell 4 to 5"));
    EXPECT_FLOAT_EQ(list.CellSize(2), 284.0F);
    EXPECT_THAT(LogTexts(host::LogLevel::Info), Contains("Total: 5"));

    const auto tiles = TilesOf(list);
    // Three rows of two give six tiles, one more than there are backgrounds.
    ASSERT_EQ(tiles.size(), 6U);
    for (int id = 0; id < 5; ++id) {
        SCOPED_TRACE(id);
        BackgroundCellView& tile = *tiles[static_cast<std::size_t>(id)];
        ASSERT_TRUE(tile._config);
        EXPECT_EQ(tile._config->id, id);
        EXPECT_EQ(tile.bgImage->GetSprite()->key, "Sprites/Backgrounds/bg_" + std::to_string(id) + "_ui");
        // On a fresh start 0 and 1 are open, 2 to 4 are locked, and 0 is the selected one.
        EXPECT_EQ(tile.lockView->ActiveSelf(), id >= 2);
        EXPECT_EQ(tile.selectedStateGameObject->ActiveSelf(), id == 0);
    }
    // The odd catalogue's last tile shows nothing and ignores taps.
    BackgroundCellView& empty = *tiles[5];
    EXPECT_FALSE(empty._config);
    EXPECT_FALSE(empty.bgImage->Enabled());
    EXPECT_FALSE(empty.lockView->ActiveSelf());
    EXPECT_FALSE(empty.selectedStateGameObject->ActiveSelf());
    // Created before the tap, so that a selection published by the empty tile would be seen.
    BrokerSpy<prankcall::SelectBackground> selects;
    EXPECT_FALSE(empty.mainFuncButton->Tap());
    EXPECT_TRUE(selects.received.empty());
    EXPECT_EQ(Shown("UnlockBackgroundPopup"), nullptr);
}

TEST_F(BackgroundPickerTest, SelectingAnUnlockedBackgroundMovesTheMarkAndReselectingChangesNothing)
{
    Boot();
    StartService();
    // Built inactive so that bgImage is set before the controller first becomes active.
    auto& image = GameObject::CreateInactive("Background").AddComponent<host::Image>();
    auto& shown = image.GetGameObject().AddComponent<prankcall::BackgroundController>();
    shown.bgImage = host::Ref<host::Image>(&image);
    image.GetGameObject().SetActive(true);
    auto popup = OpenPicker();
    host::ListView& list = *Picker(popup).scroller;
    BrokerSpy<prankcall::SelectBackground> selects;
    BrokerSpy<prankcall::RefreshBackground> refreshes;

    ASSERT_TRUE(TileOf(list, 1)->mainFuncButton->Tap());
    EXPECT_EQ(Service()->CurrentBackground(), 1);
    EXPECT_FALSE(TileOf(list, 0)->selectedStateGameObject->ActiveSelf());
    EXPECT_TRUE(TileOf(list, 1)->selectedStateGameObject->ActiveSelf());
    // The full background uses "bg_1", while the tile in the grid shows the "_ui" variant of the
    // same picture.
    EXPECT_EQ(image.GetSprite()->key, "Sprites/Backgrounds/bg_1");
    ASSERT_EQ(refreshes.received.size(), 1U);

    ASSERT_TRUE(TileOf(list, 1)->mainFuncButton->Tap());
    // Both taps publish a selection, but only the first leads to a refresh. The repeat is dropped
    // after the event, not at the tile.
    ASSERT_EQ(selects.received.size(), 2U);
    EXPECT_EQ(selects.received[1].BackgroundId, 1);
    EXPECT_EQ(refreshes.received.size(), 1U) << "the current background again changes nothing";
    EXPECT_TRUE(TileOf(list, 1)->selectedStateGameObject->ActiveSelf());
}

TEST_F(BackgroundPickerTest, ALockedBackgroundUnlocksOnlyThroughACompletedVideo)
{
    // A video has to be available for the unlock button to lead to an ad request.
    bridge->answers["IsVideoRewardAvailable"] = true;
    Boot();
    StartService();
    auto popup = OpenPicker();
    host::ListView& list = *Picker(popup).scroller;
    BrokerSpy<prankcall::UnlockBackground> unlocks;

    // Closed without a video: nothing.
    ASSERT_TRUE(TileOf(list, 3)->mainFuncButton->Tap());
    Engine::RunFor(0.5);
    host::UIPopup* offer = Shown("UnlockBackgroundPopup");
    ASSERT_NE(offer, nullptr);
    // The offer carries the id of the tapped tile, from which the request code is later made.
    EXPECT_EQ(offer->GetGameObject().GetComponent<prankcall::UnlockBackgroundPopup>()->_bgId, 3);
    ASSERT_TRUE(offer->GetGameObject().Find("closeButton")->GetComponent<host::Button>()->Tap());
    Engine::RunFor(0.5);
    EXPECT_EQ(Shown("UnlockBackgroundPopup"), nullptr);
    EXPECT_TRUE(unlocks.received.empty());

    // The video asked for under 199 + 3; the popup goes at once.
    ASSERT_TRUE(TileOf(list, 3)->mainFuncButton->Tap());
    Engine::RunFor(0.5);
    // Looked up again because the first offer has closed and its pointer must not be used any
    // more.
    offer = Shown("UnlockBackgroundPopup");
    ASSERT_NE(offer, nullptr);
    bridge->calls.clear();
    ASSERT_TRUE(offer->GetGameObject().Find("unlockButton")->GetComponent<host::Button>()->Tap());
    // 199 plus background 3 gives request code 202. The reward below has to bring back the same
    // number.
    EXPECT_THAT(Calls(), Contains("ShowVideoAds(, 202)"));
    Engine::RunFor(0.5);
    EXPECT_EQ(Shown("UnlockBackgroundPopup"), nullptr);
    EXPECT_TRUE(unlocks.received.empty()) << "no reward yet";
    // Asking for the video unlocks nothing. The background stays locked until the reward callback
    // arrives.
    EXPECT_FALSE(Service()->IsBackgroundUnlocked(3));

    // The reward, after the popup is gone; the grid drops the lock a frame later.
    prankcall::VideoAdsCallback reward { nullptr };
    reward.requestCode = 202;
    // Plays the part of the platform reporting a finished video. The popup is already gone, so the
    // unlock cannot depend on it still being open.
    prankcall::ServiceLocator::Instance().Resolve<prankcall::AdsHelper>()->OnVideoAdsCallback(reward);
    ASSERT_EQ(unlocks.received.size(), 1U);
    EXPECT_EQ(unlocks.received[0].bgId, 3);
    EXPECT_TRUE(Service()->IsBackgroundUnlocked(3));
    // The service knows of the unlock at once, but the tile still shows its lock until frames have
    // run.
    EXPECT_TRUE(TileOf(list, 3)->lockView->ActiveSelf());
    Engine::StepFrames(2);
    EXPECT_FALSE(TileOf(list, 3)->lockView->ActiveSelf());
}

TEST_F(BackgroundPickerTest, AsTheAppStartsThePickerIsEmptyAndClosesNormally)
{
    Boot();
    // Start-up messages are dropped so that the closing check for errors covers only the picker.
    host::Log::Clear();
    auto& image = GameObject::CreateInactive("Background").AddComponent<host::Image>();
    // A sprite of the scene's own, so the test can tell whether the controller replaced it.
    image.SetSprite(host::Sprite { "Sprites/scene_background" });
    auto& shown = image.GetGameObject().AddComponent<prankcall::BackgroundController>();
    shown.bgImage = host::Ref<host::Image>(&image);
    image.GetGameObject().SetActive(true);

    // StartService is left out on purpose: the picker has to cope with a service that has no
    // catalogue yet.
    auto popup = OpenPicker();
    auto& picker = Picker(popup);
    EXPECT_EQ(picker.scroller->NumberOfCells(), 0);
    EXPECT_TRUE(picker.scroller->ActiveCellViews().empty());
    EXPECT_THAT(LogTexts(host::LogLevel::Info), Contains("Total: 0"));
    ASSERT_TRUE(picker.closeButton->Tap());
    Engine::RunFor(0.5);
    // The reference turns false once the closed popup is gone, which shows that it was not merely
    // hidden.
    EXPECT_FALSE(popup);
    // With no catalogue loaded the controller leaves the scene's picture in place.
    EXPECT_EQ(image.GetSprite()->key, "Sprites/scene_background");
    EXPECT_THAT(LogTexts(host::LogLevel::Error), IsEmpty());
}

TEST_F(BackgroundPickerTest, TheReloadAdSwitchDecidesWhetherThePickerTouchesTheAds)
{
    // The ad actions expected while the picker opens and closes, in exact order. With the switch
    // off, both lists are empty.
    struct Case {
        bool showReloadAd;
        std::vector<std::string> onShow;
        std::vector<std::string> onHide;
    };
    for (const Case& c :
        { Case { false, {}, {} }, Case { true, { "ShowBanner()" }, { "HideRECTAds()", "ShowBanner()" } } }) {
        SCOPED_TRACE(c.showReloadAd);
        // A pass leaves its process running, so it is ended here before the bridge is replaced and
        // the next one boots.
        EndProcess();
        bridge = std::make_shared<RecordingBridge::State>(RecordingBridge::Defaults::DesktopStub);
        bridge->answers["IsShowReloadAd"] = c.showReloadAd;
        Boot();
        bridge->calls.clear();
        auto popup = OpenPicker();
        std::vector<std::string> actions;
        for (const auto& call : bridge->calls) {
            // Keeps actions only, since queries such as IsShowReloadAd are recorded too.
            // LoadCollapsibleBanner is left out of the comparison.
            if (call.kind == RecordingBridge::CallKind::Action && call.text != "LoadCollapsibleBanner()") {
                actions.push_back(call.text);
            }
        }
        EXPECT_EQ(actions, c.onShow);
        // Separates closing from opening, as both can call ShowBanner and the lists are compared
        // whole.
        bridge->calls.clear();
        ASSERT_TRUE(Picker(popup).closeButton->Tap());
        Engine::RunFor(0.5);
        actions.clear();
        for (const auto& call : bridge->calls) {
            if (call.kind == RecordingBridge::CallKind::Action && call.text != "LoadCollapsibleBanner()") {
                actions.push_back(call.text);
            }
        }
        EXPECT_EQ(actions, c.onHide);
    }
}

// The picker screen, made here: no flow of the app loads it.
TEST_F(BackgroundPickerTest, ThePickerScreenShowsTheSameGridAndItsBackButtonGoesHome)
{
    Boot();
    StartService();
    // Kept inactive until the references are set, because the view and its controller need them
    // when they wake.
    auto& root = GameObject::CreateInactive("BackgroundView");
    auto& view = root.AddComponent<prankcall::SelectBackgroundUIView>();
    view.showDuration = 0.2;
    view.hideDuration = 0.2;
    auto& back = GameObject::Create("backButton", &root).AddComponent<host::Button>();
    auto& list = GameObject::Create("scroller", &root).AddComponent<host::ListView>();
    // Gives the list a visible area. At the 284 measured in the popup, three rows take 852 and fit
    // into 1000, so the tile for background 4 in the last row gets built.
    list.GetGameObject().Rect().sizeDelta = { 600, 1000 };
    auto& controller = root.AddComponent<prankcall::SelectBackgroundController>();
    controller.backButton = host::Ref<host::Button>(&back);
    controller.scroller = host::Ref<host::ListView>(&list);
    // Stands in for the row asset: each call builds a row with two tiles, which makes the grid two
    // to a row. The tiles get only an image, the one part this test looks at.
    controller.rowPrefab
        = std::make_shared<const host::Template>("Tests/BackgroundRowView", [](GameObject* parent) -> GameObject& {
              auto& row = GameObject::Create("row", parent);
              auto& cells = row.AddComponent<prankcall::BackgroundRowView>();
              for (const char* name : { "a", "b" }) {
                  auto& tile = GameObject::Create(name, &row).AddComponent<BackgroundCellView>();
                  tile.bgImage = host::Ref<host::Image>(&tile.GetGameObject().AddComponent<host::Image>());
                  cells.rowViews.emplace_back(&tile);
              }
              return row;
          });
    root.SetActive(true);
    Engine::Step();
    auto& home = View("SelectModeView");
    // Home is hidden first, so that seeing it at the end can only come from the back button.
    home.HideInstant();
    view.Show();
    Engine::RunFor(0.5);

    EXPECT_EQ(list.NumberOfCells(), 3);
    EXPECT_EQ(TileOf(list, 4)->bgImage->GetSprite()->key, "Sprites/Backgrounds/bg_4_ui");
    EXPECT_EQ(view.ViewId(), "");
    ASSERT_TRUE(back.Tap());
    // Hidden right after the tap, without waiting out the 0.2 seconds of hideDuration. Home is
    // checked only after half a second, which leaves time for it to appear.
    EXPECT_TRUE(view.IsHidden());
    Engine::RunFor(0.5);
    EXPECT_TRUE(home.IsVisible());
}

} // namespace

} // namespace screens_test
