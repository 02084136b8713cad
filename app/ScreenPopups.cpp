/*
 * Builds the object trees of three popups in code and registers their builders by name. Each popup
 * builder creates an inactive root, adds the popup parts and its controller component, fills the
 * controller's references to the children, and activates the root last. The background picker
 * differs in that its list rows are not built with it: it receives a template around
 * BuildBackgroundRow, which makes a row of two tiles through BuildTile.
 */
#include "app/ScreenPopups.h"

#include "app/TemplateParts.h"
#include "host/engine/GameObject.h"
#include "host/listview/ListView.h"
#include "host/resources/Template.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "src/core/GameConstants.h"
#include "src/screens/extras/BackGroundSelectUIPopop.h"
#include "src/screens/extras/BackgroundCellView.h"
#include "src/screens/extras/BackgroundRowView.h"
#include "src/screens/extras/UnlockBackgroundPopup.h"
#include "src/screens/extras/UnlockNewWeaponPopup.h"

#include <memory>
#include <string>

namespace prankcall {

namespace {

using host::GameObject;
using templates::ButtonObject;
using templates::Child;
using templates::ImageObject;
using templates::PopupOn;

// Shared by the tiles, the row and the list, so that two tiles fill a row of 600 units. Changing
// it moves them together.
constexpr float TileWidth = 300.0F;
constexpr const char* BackgroundRowPath = "Popups/SelectBackGroundUIPopup/BackgroundRowView";

void Label(GameObject& parent, const std::string& text)
{
    Child("label", parent, TileWidth, 60).AddComponent<host::Text>().SetText(text);
}

// One tile: the picture is the tap area, with the lock and selection marks over it.
BackgroundCellView& BuildTile(const std::string& name, GameObject& row)
{
    // The tile stays inactive until its references are set, so whatever runs on activation finds
    // them filled.
    auto& object = GameObject::CreateInactive(name, &row);
    object.Rect().sizeDelta = { TileWidth, BackgroundGrid::ROW_HEIGHT };
    auto& tile = object.AddComponent<BackgroundCellView>();
    auto& picture = ButtonObject("mainFuncButton", object, TileWidth, BackgroundGrid::ROW_HEIGHT);
    tile.mainFuncButton = host::Ref<host::Button>(&picture);
    // The picture shown is the Image on the button's own object, not a separate child. This relies
    // on ButtonObject putting an Image there.
    tile.bgImage = host::Ref<host::Image>(picture.GetGameObject().GetComponent<host::Image>());
    auto& lock = ImageObject("lockView", object, 80, 80);
    // The lock lies over the tap area and would otherwise take the touches meant for the button.
    // The selection mark below covers the whole tile and needs the same setting.
    lock.raycastTarget = false;
    tile.lockView = host::Ref<GameObject>(&lock.GetGameObject());
    auto& selected = ImageObject("selectedStateGameObject", object, TileWidth, BackgroundGrid::ROW_HEIGHT);
    selected.raycastTarget = false;
    tile.selectedStateGameObject = host::Ref<GameObject>(&selected.GetGameObject());
    object.SetActive(true);
    return tile;
}

GameObject& BuildBackgroundRow(GameObject* parent)
{
    auto& root = GameObject::Create("BackgroundRowView", parent);
    root.Rect().sizeDelta = { 2 * TileWidth, BackgroundGrid::ROW_HEIGHT };
    auto& row = root.AddComponent<BackgroundRowView>();
    // The number of names has to agree with the factor 2 in the row's width above and in the
    // picker's list width. rowViews keeps this order.
    for (const char* name : { "cell0", "cell1" }) {
        row.rowViews.emplace_back(&BuildTile(name, root));
    }
    // The first tile doubles as the cell prefab, so this must follow the loop: front() on an empty
    // list is undefined.
    row.cellItemPrefab = row.rowViews.front();
    return root;
}

GameObject& BuildBackgroundPicker(GameObject* parent)
{
    auto& root = GameObject::CreateInactive(std::string(GameConstants::POPUP_SELECTBACKGROUND_NAME), parent);
    PopupOn(root);
    Child("title", root, 600, 80).AddComponent<host::Text>().SetText("Backgrounds");
    auto& close = ButtonObject("closeButton", root, 100, 100);
    // The list is as wide as one row of two tiles.
    auto& scroller = Child("scroller", root, 2 * TileWidth, 1000).AddComponent<host::ListView>();
    scroller.spacing = 16;
    auto& picker = root.AddComponent<BackGroundSelectUIPopop>();
    picker.closeButton = host::Ref<host::Button>(&close);
    picker.scroller = host::Ref<host::ListView>(&scroller);
    // The row goes in as a path and a build function, shared and const, so the picker holds a
    // recipe for rows and not one finished row.
    picker.rowPrefab = std::make_shared<const host::Template>(BackgroundRowPath, BuildBackgroundRow);
    root.SetActive(true);
    return root;
}

// Shows the background at the size of a picker tile, with a close button and an unlock button.
// What the buttons do is left to UnlockBackgroundPopup, which gets references to them; no
// listeners are added here.
GameObject& BuildUnlockBackground(GameObject* parent)
{
    auto& root = GameObject::CreateInactive(std::string(GameConstants::UNLOCK_BACKGROUND_POPUP), parent);
    PopupOn(root);
    auto& unlock = root.AddComponent<UnlockBackgroundPopup>();
    unlock.bgImage = host::Ref<host::Image>(&ImageObject("bgImage", root, TileWidth, BackgroundGrid::ROW_HEIGHT));
    unlock.closeButton = host::Ref<host::Button>(&ButtonObject("closeButton", root, 100, 100));
    auto& button = ButtonObject("unlockButton", root, 400, 120);
    Label(button.GetGameObject(), "Watch a video to unlock");
    unlock.unlockButton = host::Ref<host::Button>(&button);
    // Activation comes last, after bgImage and both buttons are set.
    root.SetActive(true);
    return root;
}

GameObject& BuildUnlockNewWeapon(GameObject* parent)
{
    auto& root = GameObject::CreateInactive(std::string(GameConstants::POPUP_UNLOCK_NAME), parent);
    PopupOn(root);
    auto& unlock = root.AddComponent<UnlockNewWeaponPopup>();
    // The name starts without text and the picture below without a sprite of its own from this
    // builder; UnlockNewWeaponPopup gets the references through which they can be filled.
    unlock.gunName = host::Ref<host::Text>(&Child("gunName", root, 600, 80).AddComponent<host::Text>());
    unlock.gunVisual = host::Ref<host::Image>(&ImageObject("gunVisual", root, 400, 400));
    unlock.closeButton = host::Ref<host::Button>(&ButtonObject("closeButton", root, 100, 100));
    auto& button = ButtonObject("unlockButton", root, 400, 120);
    Label(button.GetGameObject(), "Watch a video to unlock");
    unlock.unlockButton = host::Ref<host::Button>(&button);
    root.SetActive(true);
    return root;
}

} // namespace

// Each key is the same constant that names the popup's root object, so a renamed constant keeps
// both in step.
void RegisterScreenPopups()
{
    host::PopupCatalogue::Register(std::string(GameConstants::POPUP_SELECTBACKGROUND_NAME), BuildBackgroundPicker);
    host::PopupCatalogue::Register(std::string(GameConstants::UNLOCK_BACKGROUND_POPUP), BuildUnlockBackground);
    host::PopupCatalogue::Register(std::string(GameConstants::POPUP_UNLOCK_NAME), BuildUnlockNewWeapon);
}

} // namespace prankcall
