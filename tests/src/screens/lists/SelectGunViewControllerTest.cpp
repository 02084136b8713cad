/*
 * Checks how the list screen turns a catalogue into tiles and what a tap on a tile sends on.
 * Init() or OpenList() takes the catalogue less its hidden positions, the scroller lays the rest
 * out in rows of three, and SetData() binds a tile to an entry or, with null, to an empty slot.
 * Tiles are reused while scrolling, so several tests bind one tile repeatedly to see which parts a
 * binding sets and which it leaves as they were. Remote values go into the bridge's maps before
 * the opening or binding that reads them. Published picks are caught by a broker spy created
 * before the tap.
 */
#include "tests/src/screens/ScreensTestSupport.h"

#include "host/engine/Device.h"
#include "host/engine/Log.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "src/bridge/AdsNativeView.h"
#include "src/bridge/FakeAdsView.h"
#include "src/core/GameConstants.h"
#include "src/screens/shared/ClickToSoundItemEvent.h"
#include "tests/support/BrokerSpy.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

namespace screens_test {

namespace {

using host::Engine;
using prankcall::SoundConfig;
using prankcall::SoundType;
using testing::ElementsAre;

// Keeps the log's order, so a test can compare the whole sequence. The prefix fits both the call
// key and the message key.
std::vector<std::string> HiddenPositionWarnings()
{
    std::vector<std::string> lines;
    for (const auto& line : host::Log::Lines()) {
        if (line.level == host::LogLevel::Warning && line.text.starts_with("hide_content_list")) {
            lines.push_back(line.text);
        }
    }
    return lines;
}

// Adds nothing to ScreensTest; the separate type gives these tests a suite name of their own.
class SelectGunListTest : public ScreensTest { };

TEST_F(SelectGunListTest, HiddenPositionsCountInTheCatalogueList)
{
    struct Case {
        std::string text;
        std::vector<std::size_t> hidden; // catalogue positions
    };
    // Order, repeats, spaces and a leading plus make no difference. "2,2" hides one entry, and not
    // also the one that moves up into position 2.
    const std::vector<Case> cases {
        { "", {} },
        { "2,5", { 2, 5 } },
        { "5,2", { 2, 5 } },
        { "2,2", { 2 } },
        { " +2 , 5", { 2, 5 } },
    };
    Boot();
    const auto catalogue = Catalogue(SoundType::FAKECALLVIDEO);
    for (const Case& c : cases) {
        bridge->remoteStrings["hide_content_list_call"] = c.text;
        // Init() reads the remote text anew, so the cases can run one after another without
        // closing the screen.
        List().Init(SoundType::FAKECALLVIDEO);
        std::vector<SoundConfig> expected;
        // Positions count from 0 in the full catalogue. For "2,5" entries 2 and 5 go; counting 5
        // after entry 2 had been taken out would wrongly remove entry 6.
        for (std::size_t i = 0; i < catalogue.size(); ++i) {
            if (std::find(c.hidden.begin(), c.hidden.end(), i) == c.hidden.end()) {
                expected.push_back(catalogue[i]);
            }
        }
        EXPECT_EQ(List().Data(), expected) << '"' << c.text << '"';
    }
    // The chat list reads its own key.
    bridge->remoteStrings["hide_content_list_message"] = "0";
    // The call key still holds the text of the last case, and the chat list ignores it: just its
    // first entry is missing.
    List().Init(SoundType::FAKEMESSAGE);
    const auto chat = Catalogue(SoundType::FAKEMESSAGE);
    EXPECT_EQ(List().Data(), std::vector<SoundConfig>(chat.begin() + 1, chat.end()));
}

TEST_F(SelectGunListTest, HiddenPositionPiecesThatNameNoEntryAreSkippedWithAWarning)
{
    Boot();
    const auto catalogue = Catalogue(SoundType::FAKECALLVIDEO);
    // Of seven pieces, 2 alone names an entry. 34 is one past the last position, 33, and so is out
    // of range, while 2147483648 exceeds a 32-bit int by one and is reported as no integer. The
    // empty piece comes from the doubled comma.
    bridge->remoteStrings["hide_content_list_call"] = "x,2,,34,-1,2147483648,1.5";
    List().Init(SoundType::FAKECALLVIDEO);
    EXPECT_EQ(List().Data().size(), catalogue.size() - 1);
    // With position 2 hidden, the entry from position 3 moves up into its place, so the bad pieces
    // hid nothing before it.
    EXPECT_EQ(List().Data()[2], catalogue[3]);
    // Six warnings for six bad pieces, in the order of the text.
    EXPECT_THAT(HiddenPositionWarnings(),
        ElementsAre(R"(hide_content_list_call: "x" is not an integer; skipped)",
            R"(hide_content_list_call: "" is not an integer; skipped)",
            "hide_content_list_call: position 34 is outside the video-call list of 34 entries; skipped",
            "hide_content_list_call: position -1 is outside the video-call list of 34 entries; skipped",
            R"(hide_content_list_call: "2147483648" is not an integer; skipped)",
            R"(hide_content_list_call: "1.5" is not an integer; skipped)"));
}

TEST_F(SelectGunListTest, SevenCharactersMakeThreeRowsWhoseLastHasTwoEmptySlots)
{
    // 11 chat entries, four hidden.
    bridge->remoteStrings["hide_content_list_message"] = "7,8,9,10";
    Boot();
    OpenList(SoundType::FAKEMESSAGE);
    auto& list = *List().scroller;
    ASSERT_EQ(List().Data().size(), 7U);
    EXPECT_EQ(list.NumberOfCells(), 3);
    EXPECT_EQ(list.CellSize(0), 325.0F);
    std::vector<std::string> names;
    for (host::ListViewCell* cell : list.ActiveCellViews()) {
        names.push_back(cell->GetGameObject().Name());
    }
    // A row is named after its slots and not its entries: the last one says 6 to 8 although the
    // data ends at index 6.
    EXPECT_THAT(names, ElementsAre("Cell 0 to 2", "Cell 3 to 5", "Cell 6 to 8"));
    const auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 9U);
    EXPECT_EQ(tiles[6]->BoundConfig(), List().Data()[6]);
    for (std::size_t i : { 7U, 8U }) {
        EXPECT_FALSE(tiles[i]->BoundConfig().has_value()) << i;
        EXPECT_FALSE(Active(tiles[i]->openInComingViewButton.Get())) << "an empty slot has no tap area";
    }
}

TEST_F(SelectGunListTest, AnEmptySlotKeepsTheOtherPartsOfItsEarlierBinding)
{
    Boot();
    OpenList(SoundType::FAKEMESSAGE);
    prankcall::SoundCellItem& tile = *Tiles()[1];
    // Noted while the tile is bound, to compare with what it shows after being emptied.
    const auto picture = tile.imageBGItem->GetSprite();
    const std::string term = tile.soundName->Term();
    // Null switches off the tap area and leaves the picture, the name and the sound view alone.
    // What a tile shows is therefore no proof that it is bound; BoundConfig() tells that.
    tile.SetData(nullptr);
    EXPECT_FALSE(Active(tile.openInComingViewButton.Get()));
    EXPECT_TRUE(Active(tile._soundView.Get()));
    EXPECT_EQ(tile.imageBGItem->GetSprite(), picture);
    EXPECT_EQ(tile.soundName->Term(), term);
}

TEST_F(SelectGunListTest, ACharacterTileShowsItsPictureNameAndLock)
{
    // Set before the list opens, because a tile picks its picture at the moment it is bound.
    bridge->remoteBools["avatar_type"] = true;
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    const auto tiles = Tiles();
    // Position 2 has a cartoon, position 3 is locked, position 1 has no cartoon.
    const SoundConfig& cartoon = *tiles[2]->BoundConfig();
    // Guards the next check: without a cartoon on this entry, a tile that ignored avatar_type
    // would go unnoticed.
    ASSERT_TRUE(cartoon.haveCartoon);
    EXPECT_EQ(tiles[2]->imageBGItem->GetSprite()->key, cartoon.iconCartoon);
    EXPECT_EQ(tiles[1]->imageBGItem->GetSprite()->key, tiles[1]->BoundConfig()->iconBtn)
        << "avatar_type on without a cartoon picture shows the button picture";
    EXPECT_EQ(tiles[1]->soundName->Term(), "key_FAKECALLVIDEO_2");
    EXPECT_FALSE(Active(tiles[1]->_lockView.Get()));
    EXPECT_FALSE(tiles[3]->BoundConfig()->unlock);
    EXPECT_TRUE(Active(tiles[3]->_lockView.Get()));
    // A locked tile keeps its tap area, since tapping it is how the user gets to the unlocking
    // video.
    EXPECT_TRUE(Active(tiles[3]->openInComingViewButton.Get()));

    bridge->remoteBools["avatar_type"] = false;
    // The changed remote value takes effect through a new binding, so the same entry is bound
    // again.
    tiles[2]->SetData(&cartoon);
    EXPECT_EQ(tiles[2]->imageBGItem->GetSprite()->key, cartoon.iconBtn);
}

TEST_F(SelectGunListTest, AdTilesShowThePlaceholderOfTheSecondApp)
{
    struct Case {
        SoundType list;
        int row; // the row to scroll to
        int32_t id;
    };
    Boot();
    for (const Case c : { Case { SoundType::FAKECALLVIDEO, 1, 13 }, Case { SoundType::FAKECALLVIDEO, 4, 6 },
             Case { SoundType::FAKEMESSAGE, 1, 21 } }) {
        OpenList(c.list);
        // The index counts rows, not entries: row 4 covers slots 12 to 14. The ad's row is brought
        // into view before its tile is looked up.
        List().scroller->JumpToDataIndex(c.row);
        prankcall::SoundCellItem* tile = TileOf(SoundType::ADS, c.id);
        ASSERT_NE(tile, nullptr) << c.id;
        EXPECT_TRUE(Active(tile->fakeAdsView.Get())) << c.id;
        EXPECT_FALSE(tile->fakeAdsView->isGameOne) << "the second cross-promotion app, tile " << c.id;
        EXPECT_FALSE(Active(tile->_soundView.Get())) << c.id;
        EXPECT_FALSE(Active(tile->_lockView.Get())) << c.id;
        EXPECT_FALSE(Active(tile->adsNativeView->contentGameObject.Get())) << "no native ad bound, tile " << c.id;
        EXPECT_TRUE(Active(tile->openInComingViewButton.Get())) << "a fresh row shows its tap area, tile " << c.id;
        // Closes the screen so that the next round opens it afresh with its own list.
        View("SelectGunView").HideInstant();
    }
}

TEST_F(SelectGunListTest, AnAdTileShowsOrKeepsTheTapAreaAndPlaceholderFlagByItsId)
{
    struct Case {
        int32_t id;
        bool tapAreaBefore;
        bool tapAreaAfter;
        bool gameOneAfter; // the placeholder's flag, true before the binding
    };
    // Three behaviours show here: 13 clears the flag and leaves the tap area as found, 6 and 21
    // clear the flag and switch the tap area on, and an id without special treatment, here 99,
    // changes neither. On a reused tile, 13 and 99 thus depend on the earlier binding.
    const std::vector<Case> cases {
        { 13, true, true, false },
        { 13, false, false, false },
        { 6, false, true, false },
        { 21, false, true, false },
        { 99, true, true, true },
        { 99, false, false, true },
    };
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    prankcall::SoundCellItem& tile = *Tiles()[0];
    // Copied before the loop, because the bindings in it replace the entry this tile holds.
    const SoundConfig character = *tile.BoundConfig();
    SoundConfig ad;
    ad.type = SoundType::ADS;
    for (const Case& c : cases) {
        // Produces the starting state through an earlier binding: a character switches the tap
        // area on, an empty slot switches it off.
        tile.SetData(c.tapAreaBefore ? &character : nullptr);
        ASSERT_EQ(Active(tile.openInComingViewButton.Get()), c.tapAreaBefore);
        // Set to true by hand, so a binding that writes false can be told from one that leaves the
        // flag alone.
        tile.fakeAdsView->isGameOne = true;
        ad.id = c.id;
        tile.SetData(&ad);
        EXPECT_EQ(Active(tile.openInComingViewButton.Get()), c.tapAreaAfter) << c.id << " after " << c.tapAreaBefore;
        EXPECT_EQ(tile.fakeAdsView->isGameOne, c.gameOneAfter) << c.id;
        EXPECT_FALSE(Active(tile._soundView.Get())) << c.id;
        EXPECT_FALSE(Active(tile._lockView.Get())) << c.id;
    }
}

TEST_F(SelectGunListTest, AnAdTileLeftWithItsTapAreaPublishesItsEntry)
{
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    testing_support::BrokerSpy<prankcall::ClickToSoundItemEvent> picks;
    prankcall::SoundCellItem* tile = TileOf(SoundType::ADS, 13);
    ASSERT_NE(tile, nullptr);
    // Binding ad 13 does not switch the tap area on by itself; the tap works because a fresh row
    // comes with it on.
    ASSERT_TRUE(tile->openInComingViewButton->Tap());
    ASSERT_EQ(picks.received.size(), 1U);
    EXPECT_EQ(picks.received[0].Config.type, SoundType::ADS);
    EXPECT_EQ(picks.received[0].Config.id, 13);
}

TEST_F(SelectGunListTest, EveryCharacterBindingAsksForTheAvatarType)
{
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    prankcall::SoundCellItem& tile = *Tiles()[0];
    for (const bool cartoon : { false, true }) {
        SoundConfig character = *tile.BoundConfig();
        character.haveCartoon = cartoon;
        // Compared as a difference, since opening the list has already asked for the value while
        // binding its tiles.
        const std::size_t before = bridge->Count("GetRemoteConfigBoolValue(avatar_type)");
        tile.SetData(&character);
        // The value is requested even for a character without a cartoon, where it cannot change
        // the picture.
        EXPECT_EQ(bridge->Count("GetRemoteConfigBoolValue(avatar_type)"), before + 1) << "cartoon " << cartoon;
    }
    SoundConfig ad;
    ad.type = SoundType::ADS;
    ad.id = 13;
    // One baseline covers both bindings below, so neither of them may ask.
    const std::size_t before = bridge->Count("GetRemoteConfigBoolValue(avatar_type)");
    tile.SetData(&ad);
    tile.SetData(nullptr);
    EXPECT_EQ(bridge->Count("GetRemoteConfigBoolValue(avatar_type)"), before) << "an ad tile or an empty slot";
}

TEST_F(SelectGunListTest, ARecycledTileRebindsFromAnAdTileToACharacter)
{
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    auto& list = *List().scroller;
    bool sawAnAdTileRebound = false;
    // Scroll down the whole list a little at a time; rows leave and come back recycled.
    std::map<const prankcall::SoundCellItem*, SoundType> lastType;
    while (true) {
        for (auto* tile : Tiles()) {
            if (!tile->BoundConfig()) {
                // An empty slot is passed over without being recorded, so a tile that goes from an
                // ad to empty to a character still counts as rebound.
                continue;
            }
            const SoundConfig& config = *tile->BoundConfig();
            if (config.type != SoundType::ADS) {
                // contains() is asked first because operator[] would insert a default type for a
                // tile not seen before.
                if (lastType.contains(tile) && lastType[tile] == SoundType::ADS) {
                    sawAnAdTileRebound = true;
                }
                EXPECT_FALSE(Active(tile->fakeAdsView.Get())) << config.id;
                EXPECT_TRUE(Active(tile->_soundView.Get())) << config.id;
                EXPECT_TRUE(Active(tile->openInComingViewButton.Get())) << config.id;
                EXPECT_TRUE(tile->openInComingViewButton->IsInteractable()) << config.id;
                // The lock is compared with the current unlock state in the controller, not with
                // the entry's own unlock field.
                EXPECT_EQ(Active(tile->_lockView.Get()),
                    !prankcall::ServiceLocator::Instance().Resolve<prankcall::GunDataController>()->IsGunUnlocked(
                        config.type, config.id))
                    << config.id;
            }
            lastType[tile] = config.type;
        }
        // Tested after the tiles have been looked at, so the rows at the very end are checked too
        // before the loop stops.
        if (list.NormalizedScrollPosition() >= 1.0F) {
            break;
        }
        // Less than the row size of 325 seen above, so a row cannot pass by between two looks.
        list.ScrollBy(200);
    }
    // Without this the test would also pass if no ad tile had ever been reused.
    EXPECT_TRUE(sawAnAdTileRebound) << "no tile went from an ad tile to a character";
}

TEST_F(SelectGunListTest, TheSeasonalLookFollowsTheRemoteValueAtEachOpening)
{
    Boot();
    auto& controller = List();
    // The third round matters most: it shows that the normal look is put back after the seasonal
    // one, and not merely left at its defaults. A property set for one look has to be set for the
    // other as well.
    for (const bool seasonal : { false, true, false }) {
        bridge->remoteBools["christmas_show_ui"] = seasonal;
        OpenList(SoundType::FAKEMESSAGE);
        const std::string which = seasonal ? "seasonal" : "normal";
        EXPECT_EQ(controller.titleLocalize->Term(), seasonal ? "key_FAKEMESSAGE_christmas" : "key_FAKEMESSAGE");
        EXPECT_EQ(controller.coverGradientBg->ActiveSelf(), !seasonal) << which;
        EXPECT_EQ(controller.titleLocalize->alignment,
            seasonal ? host::TextAlignment::MiddleCenter : host::TextAlignment::MiddleLeft);
        EXPECT_EQ(controller.titleLocalize->color,
            (seasonal ? host::Color { 1, 235.0F / 255, 4.0F / 255, 1 } : host::Color { 1, 1, 1, 1 }));
        EXPECT_EQ(controller.titleLocalize->GetGameObject().Rect().anchoredPosition.y, seasonal ? -180.0F : -90.0F);
        const auto& listRect = controller.scroller->GetGameObject().Rect();
        EXPECT_EQ(listRect.anchoredPosition.y, seasonal ? -260.0F : -150.0F);
        EXPECT_EQ(listRect.sizeDelta.y, seasonal ? 1030.0F : 1135.0F);
        const auto* back = controller.backButton->GetGameObject().GetComponent<host::Image>();
        const auto& sprites = controller.spritesUis[0];
        EXPECT_EQ(back->GetSprite(), seasonal ? sprites.spriteNew : sprites.spriteOld) << which;
        // The button takes its width from the sprite, so swapping the picture must also resize the
        // rectangle.
        EXPECT_EQ(controller.backButton->GetGameObject().Rect().sizeDelta.x,
            static_cast<float>((seasonal ? sprites.spriteNew : sprites.spriteOld)->width))
            << "native size";
        EXPECT_EQ(controller.settingButton->GetGameObject().GetComponent<host::Image>()->GetSprite(),
            seasonal ? controller.spritesUis[1].spriteNew : controller.spritesUis[1].spriteOld);
        EXPECT_EQ(controller.decorTitle->GetComponent<host::Image>()->Enabled(), seasonal);

        // The look reaches the tiles too, and the first one stands for them here.
        const prankcall::SoundCellItem& tile = *Tiles()[0];
        EXPECT_EQ(tile.XmasFrame->GetGameObject().ActiveSelf(), seasonal);
        EXPECT_EQ(tile.soundName->color,
            (seasonal ? host::Color { 1, 1, 1, 1 } : host::Color { 177.0F / 255, 1, 41.0F / 255, 1 }));
        EXPECT_EQ(tile.rectIconAdsImage->GetGameObject().Rect().anchoredPosition.x, seasonal ? -229.0F : -48.0F);
        // The pair is indexed by look: 0 for normal, 1 for seasonal.
        EXPECT_EQ(tile.rectIconAdsImage->GetSprite(), tile.iconAdsImages[seasonal ? 1 : 0]);
        View("SelectGunView").HideInstant();
    }
}

TEST_F(SelectGunListTest, ATapPublishesThePickOnlyOnceTheListIsFullyShown)
{
    Boot();
    testing_support::BrokerSpy<prankcall::ClickToSoundItemEvent> picks;
    // Init() and Show() are called separately here, so the test can stop while the list is still
    // animating in.
    List().Init(SoundType::FAKECALLVIDEO);
    View("SelectGunView").Show();
    Engine::StepFrames(2);
    ASSERT_TRUE(View("SelectGunView").IsShowing());
    // The tiles are already bound during the animation, so the missing pick below is not due to a
    // missing tile.
    ASSERT_FALSE(Tiles().empty());
    prankcall::SoundCellItem& tile = *Tiles()[0];
    // The result of the tap is left unchecked; what counts is that nothing is published.
    tile.openInComingViewButton->Tap();
    EXPECT_TRUE(picks.received.empty()) << "a tap during the show animation";

    Engine::RunUntil([] { return View("SelectGunView").IsVisible(); }, 120);
    // The same tile and the same tap: the finished animation is what makes the difference.
    tile.openInComingViewButton->Tap();
    ASSERT_EQ(picks.received.size(), 1U);
    EXPECT_EQ(picks.received[0].Config, List().Data()[0]);
    EXPECT_TRUE(host::Log::Contains("Vao day"));
}

TEST_F(SelectGunListTest, ThePlaceholderOpensTheStorePageOfTheAppItStandsFor)
{
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    prankcall::SoundCellItem* tile = TileOf(SoundType::ADS, 13);
    ASSERT_NE(tile, nullptr);
    // Binding ad 13 has cleared isGameOne, so this tap opens the page for CROSS_GAME_2. After the
    // flag is set by hand, the second tap opens CROSS_GAME_1, which shows that it is read at the
    // tap.
    ASSERT_TRUE(tile->fakeAdsButton->Tap());
    tile->fakeAdsView->isGameOne = true;
    ASSERT_TRUE(tile->fakeAdsButton->Tap());
    EXPECT_THAT(host::Application::OpenedURLs(),
        ElementsAre("market://details?id=" + std::string(prankcall::GameConstants::CROSS_GAME_2),
            "market://details?id=" + std::string(prankcall::GameConstants::CROSS_GAME_1)));
    EXPECT_TRUE(host::Log::Contains("Click to fake ads" + std::string(prankcall::GameConstants::CROSS_GAME_1)));
}

TEST_F(SelectGunListTest, AnUnlockReloadsTheListOneFrameLater)
{
    Boot();
    OpenList(SoundType::FAKECALLVIDEO);
    prankcall::SoundCellItem& locked = *Tiles()[3];
    // A copy, because the reload may bind this tile to something else while the entry is still
    // needed for the lookup.
    const SoundConfig config = *locked.BoundConfig();
    ASSERT_TRUE(Active(locked._lockView.Get()));
    prankcall::ServiceLocator::Instance().Resolve<prankcall::GunDataController>()->OnUnlockNewGun(
        config.type, config.id);
    EXPECT_TRUE(Active(locked._lockView.Get())) << "not in the same frame";
    Engine::Step();
    // Looked up again by type and id, since the reload may have put the entry on another tile.
    ASSERT_NE(TileOf(config.type, config.id), nullptr);
    EXPECT_FALSE(Active(TileOf(config.type, config.id)->_lockView.Get()));
    EXPECT_EQ(List().scroller->ScrollPosition(), 0.0F) << "reloaded at its start";
}

TEST_F(SelectGunListTest, TheListReportsItsOpeningAndAsksForTheRectangleAdAndSixtyFrames)
{
    Boot();
    // Starts from a different rate, so the 60 found later must have been set by the opening.
    host::Application::SetTargetFrameRate(30);
    // Calls made while booting are left out, which keeps the exact count of ShowBanner() below
    // meaningful.
    const std::size_t before = bridge->calls.size();
    OpenList(SoundType::FAKECALLVIDEO);
    std::vector<std::string> calls;
    for (std::size_t i = before; i < bridge->calls.size(); ++i) {
        calls.push_back(bridge->calls[i].text);
    }
    EXPECT_THAT(calls, testing::Contains(R"(LogEvent(open_scene, {"name":"SelectGunView"}))"));
    EXPECT_EQ(host::Application::TargetFrameRate(), 60);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowBanner()"), 1) << "the rectangle ad of kind 2";
}

} // namespace

} // namespace screens_test
