/*
 * Builds the home screen and the character list as object trees and registers their builders as
 * resource templates. The home screen is two large mode buttons with a hint picture over them. The
 * character list is a header and a scrolling list whose controller gets a row template; BuildRow
 * fills a row through BuildTile, and BuildTile adds the ad slot through BuildAdSlot. Both screens
 * and the row are returned inactive, with their references filled, so turning them on is left to
 * whoever uses the template.
 */
#include "app/SelectScreens.h"

#include "app/TemplateParts.h"
#include "host/assets/Media.h"
#include "host/engine/GameObject.h"
#include "host/listview/ListView.h"
#include "host/resources/Resources.h"
#include "host/resources/Template.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "src/bridge/AdsNativeView.h"
#include "src/bridge/FakeAdsView.h"
#include "src/core/GameConstants.h"
#include "src/screens/lists/SelectGunUIView.h"
#include "src/screens/lists/SelectGunViewController.h"
#include "src/screens/lists/SelectModeButton.h"
#include "src/screens/lists/SelectModeUIView.h"
#include "src/screens/lists/SelectModeViewController.h"
#include "src/screens/lists/SoundCellItem.h"
#include "src/screens/lists/SoundCellView.h"
#include "src/ui/SettingButton.h"

#include <memory>
#include <string>

namespace prankcall {

namespace {

using host::GameObject;
using templates::ButtonObject;
using templates::Child;
using templates::ImageObject;
using AdsNativeView = SoundCellItem::AdsNativeView;
using FakeAdsView = SoundCellItem::FakeAdsView;

// Screen animations, in seconds.
constexpr double ScreenShowDuration = 0.25;
constexpr double ScreenHideDuration = 0.2;
// Three tiles of 340 with two gaps of 20 take 1060 of these 1080 units. A wider tile or gap has to
// fit in the 20 that remain.
constexpr float ScreenWidth = 1080.0F;
constexpr float RowHeight = 325.0F;
constexpr float TileWidth = 340.0F;
constexpr const char* RowTemplatePath = "Views/SelectGunView/SoundCellView";

// Records a key and a size and loads nothing itself. The size is typed in by hand at each use, so
// it has to be kept in step with the picture.
host::Sprite Picture(const std::string& key, int width, int height)
{
    return host::Sprite { key, width, height };
}

// The box is TileWidth by 60 whatever the parent's size, including on the much wider mode buttons.
// The caller sets the text or term.
host::Text& TextObject(const std::string& name, GameObject& parent, int fontSize)
{
    auto& label = Child(name, parent, TileWidth, 60.0F).AddComponent<host::Text>();
    label.fontSize = fontSize;
    return label;
}

// The native-ad slot of a tile, whose cross-promotion placeholder is the
// tile's own, with the placeholder's tap area on top of it.
AdsNativeView& BuildAdSlot(GameObject& content, SoundCellItem& tile, host::Image& touch,
    host::CanvasGroup& contentGroup, host::CanvasGroup& mainGroup)
{
    auto& slotObject = Child("adsNativeView", content, TileWidth, RowHeight);
    auto& slot = slotObject.AddComponent<AdsNativeView>();
    auto& native = Child("nativeContent", slotObject, TileWidth, RowHeight);
    // The native ad's parts all hang under this object, so this one switch hides or shows them
    // together. It starts hidden.
    native.SetActive(false);
    slot.contentGameObject = host::Ref<GameObject>(&native);
    slot.adsIcon = host::Ref<host::RawImage>(&Child("adsIcon", native, 120, 120).AddComponent<host::RawImage>());
    slot.adsChoicesIcon
        = host::Ref<host::RawImage>(&Child("adsChoicesIcon", native, 40, 40).AddComponent<host::RawImage>());
    slot.adsHeadLine = host::Ref<host::Text>(&TextObject("adsHeadLine", native, 32));
    slot.adsCTAText = host::Ref<host::Text>(&TextObject("adsCTAText", native, 32));
    slot.advertiserText = host::Ref<host::Text>(&TextObject("advertiserText", native, 24));
    slot.adsCtatGameObject = host::Ref<GameObject>(&Child("adsCta", native, TileWidth, 80));
    // The slot shares the tile's own touch picture and canvas groups instead of having its own. A
    // change made through the slot is therefore a change to the whole tile, not just to the ad
    // area.
    slot.bgImage = host::Ref<host::Image>(&touch);
    slot.contentCanvasGroup = host::Ref<host::CanvasGroup>(&contentGroup);
    slot.mainCanvasGroup = host::Ref<host::CanvasGroup>(&mainGroup);

    // The placeholder is a sibling of the native content, not its child, so either can be shown
    // while the other is hidden.
    auto& placeholderImage = ImageObject("fakeAdsView", slotObject, TileWidth, RowHeight);
    auto& placeholder = placeholderImage.GetGameObject().AddComponent<FakeAdsView>();
    placeholder._image = host::Ref<host::Image>(&placeholderImage);
    placeholder.listFakeAdsView
        = { Picture("Sprites/Tiles/cross_game_1", 340, 325), Picture("Sprites/Tiles/cross_game_2", 340, 325) };
    placeholderImage.GetGameObject().SetActive(false);
    // Slot and tile refer to the same placeholder component, so both see one state of it.
    slot.fakeAdsView = host::Ref<FakeAdsView>(&placeholder);
    tile.fakeAdsView = host::Ref<FakeAdsView>(&placeholder);
    // The tap area is a child of the placeholder, so it goes on and off with it and cannot take
    // touches while the placeholder is hidden.
    tile.fakeAdsButton = host::Ref<host::Button>(
        &ButtonObject("fakeAdsButton", placeholderImage.GetGameObject(), TileWidth, RowHeight));
    return slot;
}

// Builds one tile of a row and fills SoundCellItem's references. The tile object holds the touch
// picture and a content object; the sound view, the lock, the ad icon, the ad slot and the open
// button are children of the content, so hiding the sound view leaves the others as they are.
SoundCellItem& BuildTile(GameObject& row, int index)
{
    auto& object = Child("Item" + std::to_string(index), row, TileWidth, RowHeight);
    // Places the tiles around the middle one: indexes 0, 1 and 2 give -360, 0 and 360. The formula
    // assumes three tiles; a fourth would land at 720, outside the row.
    object.Rect().anchoredPosition.x = (static_cast<float>(index) - 1.0F) * (TileWidth + 20.0F);
    auto& mainGroup = object.AddComponent<host::CanvasGroup>();
    auto& tile = object.AddComponent<SoundCellItem>();
    tile.mainCanvasGroup = host::Ref<host::CanvasGroup>(&mainGroup);

    // The touch picture hangs on the tile itself, outside the content object, so the content's
    // canvas group does not contain it while the main group does.
    auto& touch = ImageObject("bgImage", object, TileWidth, RowHeight);
    tile.bgImage = host::Ref<host::Image>(&touch);
    auto& content = Child("content", object, TileWidth, RowHeight);
    auto& contentGroup = content.AddComponent<host::CanvasGroup>();
    tile.contentCanvasGroup = host::Ref<host::CanvasGroup>(&contentGroup);

    auto& soundView = Child("_soundView", content, TileWidth, RowHeight);
    tile._soundView = host::Ref<GameObject>(&soundView);
    tile.imageBGItem = host::Ref<host::Image>(&ImageObject("imageBGItem", soundView, 300, 260));
    tile._imageIsNew = host::Ref<host::Image>(&ImageObject("_imageIsNew", soundView, 80, 40));
    // The mark starts hidden, so a tile that is never told otherwise does not show it.
    tile._imageIsNew->GetGameObject().SetActive(false);
    tile.XmasFrame = host::Ref<host::Image>(&ImageObject("XmasFrame", soundView, TileWidth, RowHeight));
    tile.soundName = host::Ref<host::Text>(&TextObject("soundName", soundView, 36));

    auto& lock = ImageObject("_lockView", content, 80, 80);
    // The lock is a picture over the tile and must not take the tile's touches.
    lock.raycastTarget = false;
    tile._lockView = host::Ref<GameObject>(&lock.GetGameObject());
    tile.rectIconAdsImage = host::Ref<host::Image>(&ImageObject("rectIconAdsImage", content, 60, 60));
    // The plain icon is at index 0 and the xmas one at index 1; code that picks by index depends
    // on this order.
    tile.iconAdsImages = { Picture("Sprites/Tiles/icon_ads", 60, 60), Picture("Sprites/Tiles/icon_ads_xmas", 60, 60) };
    // This needs the touch picture, the content group and the main group to exist already. The
    // call also sets the tile's own fakeAdsView and fakeAdsButton, which is why it receives the
    // tile.
    tile.adsNativeView = host::Ref<AdsNativeView>(&BuildAdSlot(content, tile, touch, contentGroup, mainGroup));
    // Over the whole tile, above the picture and the placeholder.
    tile.openInComingViewButton
        = host::Ref<host::Button>(&ButtonObject("openInComingViewButton", content, TileWidth, RowHeight));
    return tile;
}

// Builds the list row that the character list's template names. The root is left inactive on
// return.
GameObject& BuildRow(GameObject* parent)
{
    auto& root = GameObject::CreateInactive("SoundCellView", parent);
    root.Rect().sizeDelta = { ScreenWidth, RowHeight };
    auto& row = root.AddComponent<SoundCellView>();
    // The count and the loop below use the same constant, so numElements agrees with the size of
    // rowViews.
    row.numElements = SelectGunViewController::NUMBER_CELL_PER_ROW;
    for (int i = 0; i < SelectGunViewController::NUMBER_CELL_PER_ROW; ++i) {
        row.rowViews.emplace_back(&BuildTile(root, i));
    }
    // The first tile serves as the cell prefab too, so at least one must have been built.
    row.cellItemPrefab = row.rowViews.front();
    return root;
}

GameObject& BuildSelectGunView(GameObject* parent)
{
    auto& root = GameObject::CreateInactive(std::string(GameConstants::SELECT_GUN_VIEW_NAME), parent);
    auto& view = root.AddComponent<SelectGunUIView>();
    view.showDuration = ScreenShowDuration;
    view.hideDuration = ScreenHideDuration;
    // A full-screen picture that took touches could swallow those meant for the list or the
    // buttons, so the background, the cover and the title decoration have them turned off.
    ImageObject("background", root, ScreenWidth, 2400).raycastTarget = false;
    auto& cover = ImageObject("coverGradientBg", root, ScreenWidth, 600);
    cover.raycastTarget = false;
    auto& decor = ImageObject("decorTitle", root, ScreenWidth, 240);
    decor.raycastTarget = false;
    auto& title = Child("titleLocalize", root, 700, 100).AddComponent<host::Text>();
    title.fontSize = 56;
    auto& back = ButtonObject("backButton", root, 120, 120);
    auto& setting = ButtonObject("settingButton", root, 120, 120);
    auto& settingOpener = setting.GetGameObject().AddComponent<SettingButton>();
    // The listener holds a Ref and asks it at each click, so it does not keep a bare pointer to
    // the component. If Get() gives null, the click does nothing.
    setting.onClick.AddListener([opener = host::Ref<SettingButton>(&settingOpener)] {
        if (SettingButton* live = opener.Get()) {
            live->OnClick();
        }
    });
    auto& scrollerObject = Child("scroller", root, ScreenWidth, 1135);
    auto& scroller = scrollerObject.AddComponent<host::ListView>();
    // With 20 above the first row and 20 between rows, the third row ends at 1035 and the fourth
    // starts at 1055. The 1135 high list thus shows the top 80 units of a fourth row, a sign that
    // it scrolls.
    scroller.spacing = 20;
    scroller.paddingTop = 20;
    scroller.paddingBottom = 40;

    // The controller comes after the objects it refers to, since its fields take references to
    // them.
    auto& controller = root.AddComponent<SelectGunViewController>();
    controller.backButton = host::Ref<host::Button>(&back);
    controller.settingButton = host::Ref<host::Button>(&setting);
    controller.coverGradientBg = host::Ref<GameObject>(&cover.GetGameObject());
    controller.decorTitle = host::Ref<GameObject>(&decor.GetGameObject());
    controller.titleLocalize = host::Ref<host::Text>(&title);
    // The back button's pair comes first and the settings button's second, each with the plain
    // picture before the xmas one. The xmas pictures are larger, 140 against 120.
    controller.spritesUis = {
        SpritesUi { Picture("Sprites/UI/back_button", 120, 120), Picture("Sprites/UI/back_button_xmas", 140, 140) },
        SpritesUi {
            Picture("Sprites/UI/setting_button", 120, 120), Picture("Sprites/UI/setting_button_xmas", 140, 140) },
    };
    controller.scroller = host::Ref<host::ListView>(&scroller);
    // Rows are handed over as a build function under a path, so no row exists yet when the screen
    // has just been built.
    controller.cellPrefab = std::make_shared<const host::Template>(RowTemplatePath, BuildRow);
    return root;
}

// Makes one of the home screen's large buttons at a height `y` from its anchor. `label` is a
// localization term passed to SetTerm, not finished text, so a new button needs a term of its own.
host::Button& ModeButton(const std::string& name, GameObject& root, float y, const std::string& label)
{
    auto& button = ButtonObject(name, root, 860, 520);
    button.GetGameObject().Rect().anchoredPosition.y = y;
    button.GetGameObject().AddComponent<SelectModeButton>();
    TextObject("label", button.GetGameObject(), 56).SetTerm(label);
    return button;
}

GameObject& BuildSelectModeView(GameObject* parent)
{
    auto& root = GameObject::CreateInactive(std::string(GameConstants::SELECT_MODE_VIEW_NAME), parent);
    auto& view = root.AddComponent<SelectModeUIView>();
    view.showDuration = ScreenShowDuration;
    view.hideDuration = ScreenHideDuration;
    ImageObject("background", root, ScreenWidth, 2400).raycastTarget = false;
    auto& controller = root.AddComponent<SelectModeViewController>();
    // The buttons are 520 high and sit at 320 and -320, so their centres are 640 apart and a gap
    // of 120 lies between them.
    controller.fakeCallVideoButton
        = host::Ref<host::Button>(&ModeButton("fakeCallVideoButton", root, 320, "key_mode_FAKECALLVIDEO"));
    controller.fakeMessageButton
        = host::Ref<host::Button>(&ModeButton("fakeMessageButton", root, -320, "key_mode_FAKEMESSAGE"));
    // Over the video-call button; it takes no touches, so the button under it still does.
    auto& hint = ImageObject("imageTut", root, 400, 400);
    hint.raycastTarget = false;
    hint.SetSprite(Picture("Sprites/UI/hint_hand", 400, 400));
    // Measured from the centre, the hint covers 60 to 460 across and -40 to 360 up. It lies on the
    // lower right of the video-call button and stops short of the message button, whose top is at
    // -60.
    hint.GetGameObject().Rect().anchoredPosition = { 260, 160 };
    controller.imageTut = host::Ref<host::Image>(&hint);
    return root;
}

} // namespace

// Registers the builders under the resource paths, which are other constants than the names given
// to the root objects. Run it before either path is loaded.
void RegisterSelectScreens()
{
    host::Resources::RegisterTemplate(std::string(GameConstants::PREFAB_SELECT_MODE), BuildSelectModeView);
    host::Resources::RegisterTemplate(std::string(GameConstants::PREFAB_SELECT_GUN), BuildSelectGunView);
}

} // namespace prankcall
