/*
 * Builds the incoming-call, in-call and call-ended screens in code, as trees of game objects with
 * a view and a controller on the root. Each builder creates an inactive root, adds the child
 * objects, then adds the controller and fills its fields with references to those children.
 * RegisterCallScreens files the builders under their resource paths. Because the builders fetch
 * their clips from the media catalogue when they run, the catalogue has to be loaded before a
 * screen that plays one is built.
 */
#include "app/CallScreens.h"

#include "app/TemplateParts.h"
#include "host/assets/Assets.h"
#include "host/engine/GameObject.h"
#include "host/media/RenderTexture.h"
#include "host/media/VideoPlayer.h"
#include "host/resources/Resources.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectLayout.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "src/core/GameConstants.h"
#include "src/screens/call/CallEndedUIView.h"
#include "src/screens/call/CallEndedViewController.h"
#include "src/screens/call/GunUIView.h"
#include "src/screens/call/GunViewController.h"
#include "src/screens/call/InComingController.h"
#include "src/screens/call/InComingUIView.h"
#include "src/ui/PositionBaseOnBannerType.h"

#include <string>

namespace prankcall {

namespace {

using host::GameObject;
using templates::ButtonObject;
using templates::ImageObject;
using templates::TextObject;

// Screen animations, in seconds.
constexpr double ScreenShowDuration = 0.25;
constexpr double ScreenHideDuration = 0.25;
// The bottom panel's anchored y with a standard banner and with any other kind.
constexpr int BottomWithBanner = 160;
// Twice the standard distance, so the panel's buttons are moved by a further 160 units for the
// other banner kinds.
constexpr int BottomWithNativeBanner = 320;

constexpr const char* RingtoneKey = "Sounds/Ringtone";
constexpr const char* EndCallKey = "Sounds/EndCall";

// Deduces the component type from the argument, which keeps the wiring in the builders down to the
// field and its object.
template<class T> host::Ref<T> Ref(T& object)
{
    return host::Ref<T>(&object);
}

// A picture whose first child is its seasonal decoration.
host::Image& MakeDecoratedImage(const std::string& name, GameObject& parent)
{
    auto& image = ImageObject(name, parent);
    // Takes no raycasts, so a tap on the decoration is not caught by it.
    ImageObject("decoration", image.GetGameObject()).raycastTarget = false;
    return image;
}

// Stores both candidate heights in the component, which holds the choice between them. The buttons
// are created as children of this object, so they move together with the panel.
PositionBaseOnBannerType& MakeBottomView(GameObject& parent)
{
    auto& bottom = GameObject::Create("bottomView", &parent).AddComponent<PositionBaseOnBannerType>();
    bottom.positionBannerType = BottomWithBanner;
    bottom.positionNativeSmallType = BottomWithNativeBanner;
    return bottom;
}

// Pairs the plain picture with its seasonal one by name: "btn_answer" gives "btn_answer" and
// "btn_answer_christmas", both 220 by 220. Both pictures must exist under these names.
SpritesUi ButtonPictures(const std::string& name)
{
    constexpr int Size = 220;
    return SpritesUi { host::Sprite { name, Size, Size }, host::Sprite { name + "_christmas", Size, Size } };
}

// Built inactive: the loading screen activates it once it is filed.
template<class View> GameObject& MakeScreen(const std::string& name, GameObject* parent, View*& view)
{
    // The type of the caller's null pointer selects the View class, and the pointer comes back set
    // to the component added here. Callers can then set further fields of the view, as
    // BuildGameView does.
    auto& root = GameObject::CreateInactive(name, parent);
    host::StretchOverParent(root.Rect());
    view = &root.AddComponent<View>();
    view->showDuration = ScreenShowDuration;
    view->hideDuration = ScreenHideDuration;
    return root;
}

GameObject& BuildInComingView(GameObject* parent)
{
    InComingUIView* view = nullptr;
    auto& root = MakeScreen("InComingView", parent, view);
    auto& background = MakeDecoratedImage("imageBG", root);
    auto& top = GameObject::Create("topUIGroup", &root);
    auto& avatar = MakeDecoratedImage("soundVisual", top);
    auto& name = TextObject("characterName", top);
    auto& bottom = MakeBottomView(root);
    auto& decline = ButtonObject("declineButton", bottom.GetGameObject());
    auto& answer = ButtonObject("openGunViewButton", bottom.GetGameObject());

    // The root is still inactive here, so the fields are all filled before the screen can be
    // activated. A new child that the controller uses needs its reference set in this block too.
    auto& controller = root.AddComponent<InComingController>();
    controller.soundVisual = Ref(avatar);
    controller.imageBG = Ref(background);
    // The list has no link to the buttons other than position: index 0 holds the decline pictures
    // and index 1 the answer pictures.
    controller.spritesUis = { ButtonPictures("btn_decline"), ButtonPictures("btn_answer") };
    controller.openGunViewButton = Ref(answer);
    controller.declineButton = Ref(decline);
    controller.characterName = Ref(name);
    controller.ringIncomingAudioClip = host::Assets::AudioClipOf(RingtoneKey);
    controller.topUIGroup = Ref(top);
    controller.bottomView = Ref(bottom);
    return root;
}

GameObject& BuildGameView(GameObject* parent)
{
    GunUIView* view = nullptr;
    auto& root = MakeScreen("GameView", parent, view);
    view->traceName = std::string(GameConstants::GUN_VIEW_NAME);

    // The video reaches the screen in two steps: the player draws into this portrait texture, and
    // the raw image below shows the texture.
    auto& texture = GameObject::Create("newRenderTexture", &root).AddComponent<host::RenderTexture>();
    texture.width = 1080;
    texture.height = 1920;
    auto& video = GameObject::Create("myVideoPlayer", &root);
    auto& player = video.AddComponent<host::VideoPlayer>();
    player.targetTexture = Ref(texture);
    auto& picture = GameObject::Create("rawImageVideo", &root).AddComponent<host::RawImage>();
    // The texture is referred to by its object's name. Reading the name from the object keeps both
    // in step if it is renamed.
    picture.texture = texture.GetGameObject().Name();
    host::StretchOverParent(picture.GetGameObject().Rect());

    // Shown once the camera runs.
    auto& preview = GameObject::Create("_rawImage", &root).AddComponent<host::RawImage>();
    preview.GetGameObject().SetActive(false);
    auto& toggle = GameObject::Create("showCamToggle", &root).AddComponent<host::Toggle>();
    // The listener keeps a Ref and asks it on each change, so a toggle that outlives the preview
    // does nothing. It switches the component, not the object: while the object is still inactive,
    // turning the toggle on does not make the preview appear.
    toggle.onValueChanged.AddListener([preview = Ref(preview)](bool on) {
        if (host::RawImage* live = preview.Get()) {
            live->SetEnabled(on);
        }
    });
    auto& timer = TextObject("text", root);
    auto& bottom = MakeBottomView(root);
    auto& hangUp = ButtonObject("backButton", bottom.GetGameObject());

    auto& controller = root.AddComponent<GunViewController>();
    controller.backButton = Ref(hangUp);
    controller.text = Ref(timer);
    controller.showCamToggle = Ref(toggle);
    controller._rawImage = Ref(preview);
    controller.myVideoPlayer = Ref(player);
    controller.rawImageVideo = Ref(picture);
    controller.newRenderTexture = Ref(texture);
    controller.bottomView = Ref(bottom);
    // The same player as myVideoPlayer, so whatever is done through one field also affects the
    // other.
    controller.vp = Ref(player);
    return root;
}

GameObject& BuildCallEndedView(GameObject* parent)
{
    CallEndedUIView* view = nullptr;
    auto& root = MakeScreen("CallEndedView", parent, view);
    auto& background = MakeDecoratedImage("imageBG", root);
    auto& top = GameObject::Create("topUIGroup", &root);
    auto& avatar = MakeDecoratedImage("soundVisual", top);
    auto& name = TextObject("characterName", top);
    auto& bottom = MakeBottomView(root);
    auto& back = ButtonObject("returnViewButton", bottom.GetGameObject());

    auto& controller = root.AddComponent<CallEndedViewController>();
    controller.returnViewButton = Ref(back);
    // A single pair, as this screen has one button, against two pairs on the incoming-call screen.
    controller.spritesUis = { ButtonPictures("btn_return") };
    controller.soundVisual = Ref(avatar);
    controller.imageBG = Ref(background);
    controller.characterName = Ref(name);
    controller.audioEndCall = host::Assets::AudioClipOf(EndCallKey);
    controller.topUIGroup = Ref(top);
    controller.bottomView = Ref(bottom);
    return root;
}

} // namespace

void RegisterCallScreens()
{
    // Only the builder functions are handed over here. Each must keep the shape of taking a parent
    // pointer, which may be null for a root without a parent, and returning the root it made.
    host::Resources::RegisterTemplate(std::string(GameConstants::PREFAB_IN_COMING), BuildInComingView);
    host::Resources::RegisterTemplate(std::string(GameConstants::PREFAB_GAME_VIEW), BuildGameView);
    host::Resources::RegisterTemplate(std::string(GameConstants::PREFAB_CALL_ENDED), BuildCallEndedView);
}

} // namespace prankcall
