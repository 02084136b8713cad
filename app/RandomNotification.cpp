/*
 * Builds the popup that shows either a chat message or a video call, and registers its builder
 * with the popup catalogue. The root holds one controller and three sibling views, and the helpers
 * that build the views return their components so that the controller's references can be filled
 * in. The root is activated last, while the view objects stay inactive below it.
 */
#include "app/RandomNotification.h"

#include "app/TemplateParts.h"
#include "host/assets/Assets.h"
#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "src/core/GameConstants.h"
#include "src/screens/random_popup/MessageNotificationView.h"
#include "src/screens/random_popup/RandomCallAndMessagePopup.h"
#include "src/screens/random_popup/VideoCallNotificationView.h"

#include <string>

namespace prankcall {

namespace {

using host::GameObject;
using templates::ButtonObject;
using templates::ImageObject;
using templates::TextObject;

// The sounds of the popup's views, in the media catalogue.
constexpr const char* MessageSoundKey = "Sounds/MessageTink";
constexpr const char* RingtoneKey = "Sounds/RingtoneNotification";

MessageNotificationView& BuildMessageView(GameObject& root)
{
    auto& object = GameObject::CreateInactive("messageNotificationView", &root);
    auto& view = object.AddComponent<MessageNotificationView>();
    view.iconImage = host::Ref<host::Image>(&ImageObject("iconImage", object));
    view.contentText = host::Ref<host::Text>(&TextObject("contentText", object));
    view.rejectButton = host::Ref<host::Button>(&ButtonObject("rejectButton", object));
    view.acceptButton = host::Ref<host::Button>(&ButtonObject("acceptButton", object));
    view.tinkAudioClip = host::Assets::AudioClipOf(MessageSoundKey);
    return view;
}

// The banner layout has no background picture; the full-screen one does.
VideoCallNotificationView& BuildCallLayout(GameObject& root, int index, bool fullScreen)
{
    // The index becomes part of the object name, so the two layouts are told apart as
    // "videoCallNotificationView0" and "videoCallNotificationView1".
    auto& object = GameObject::CreateInactive("videoCallNotificationView" + std::to_string(index), &root);
    auto& view = object.AddComponent<VideoCallNotificationView>();
    if (fullScreen) {
        // For the banner this reference stays empty, so code that uses bgImage has to allow for a
        // null.
        view.bgImage = host::Ref<host::Image>(&ImageObject("bgImage", object));
    }
    view.icon = host::Ref<host::Image>(&ImageObject("icon", object));
    view.nameLocalize = host::Ref<host::Text>(&TextObject("nameLocalize", object));
    view.rejectButton = host::Ref<host::Button>(&ButtonObject("rejectButton", object));
    view.acceptButton = host::Ref<host::Button>(&ButtonObject("acceptButton", object));
    view.ringtonAudioClip = host::Assets::AudioClipOf(RingtoneKey);
    view.isFullScreen = fullScreen;
    return view;
}

GameObject& BuildRandomNotification(GameObject* parent)
{
    auto& root = GameObject::CreateInactive(std::string(GameConstants::RANDOM_MESSAGE_POPUP), parent);
    // Called without durations, so the helper's own defaults apply; the back key closes this
    // popup.
    templates::PopupOn(root).HideOnBackButton = true;
    auto& controller = root.AddComponent<RandomCallAndMessagePopup>();
    controller.messageNotificationView = host::Ref<MessageNotificationView>(&BuildMessageView(root));
    // The position in this list is the layout's number, and the same number is passed to
    // BuildCallLayout for the object name. Swapping the entries would make 0 the full-screen call.
    controller.videoCallNotificationView = {
        host::Ref<VideoCallNotificationView>(&BuildCallLayout(root, 0, false)),
        host::Ref<VideoCallNotificationView>(&BuildCallLayout(root, 1, true)),
    };
    // Activates the root alone; the views were created inactive and nothing here activates them.
    root.SetActive(true);
    return root;
}

} // namespace

void RegisterRandomNotification()
{
    host::PopupCatalogue::Register(std::string(GameConstants::RANDOM_MESSAGE_POPUP), BuildRandomNotification);
}

} // namespace prankcall
