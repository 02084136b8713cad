/*
 * Builds the chat screen, which shows two lists: the conversation's bubbles at the top and the
 * reply options below. Each list has its own controller on the screen's root and its own row
 * template, and the options' controller also holds a reference to the conversation's.
 * RegisterMessageScreen files the screen's builder and gives the language popup the callbacks that
 * resize both lists. LinkChatToLanguagePopup later points a particular popup at the controllers
 * those callbacks act on.
 */
#include "app/MessageScreen.h"

#include "app/TemplateParts.h"
#include "host/assets/Assets.h"
#include "host/engine/GameObject.h"
#include "host/listview/ListView.h"
#include "host/resources/Resources.h"
#include "host/resources/Template.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/RectLayout.h"
#include "host/ui/Text.h"
#include "src/core/GameConstants.h"
#include "src/core/ServiceLocator.h"
#include "src/screens/chat/ConversationCellItem.h"
#include "src/screens/chat/ConversationCellView.h"
#include "src/screens/chat/ConversationViewController.h"
#include "src/screens/chat/MessCellItem.h"
#include "src/screens/chat/MessCellView.h"
#include "src/screens/chat/MessageUIView.h"
#include "src/screens/chat/MessageViewController.h"
#include "src/ui/LocalizationPopup.h"
#include "src/ui/SimpleViewController.h"

#include <memory>
#include <string>

namespace prankcall {

namespace {

using host::GameObject;
using templates::ButtonObject;
using templates::Child;
using templates::ImageObject;

// Screen animations, in seconds.
constexpr double ScreenShowDuration = 0.25;
constexpr double ScreenHideDuration = 0.2;
constexpr float ScreenWidth = 1080.0F;
constexpr float OptionTextWidth = 900.0F;
constexpr float BubbleTextWidth = 700.0F;
constexpr int ChatFontSize = 40;
constexpr const char* OptionRowPath = "Views/MessageView/MessCellView";
constexpr const char* BubbleRowPath = "Views/MessageView/ConversationCellView";
constexpr const char* SendClipKey = "Sounds/SendMessage";
constexpr const char* ReceiveClipKey = "Sounds/GetMessage";

// A label of a fixed width, so that its measured height follows its text only.
host::Text& TextObject(const std::string& name, GameObject& parent, float width)
{
    // The height starts at 0; only the width is fixed, and longer text has to grow downwards in
    // lines.
    auto& label = Child(name, parent, width, 0).AddComponent<host::Text>();
    label.fontSize = ChatFontSize;
    return label;
}

// Anchored at the bottom middle of its parent, so its anchored y is its
// distance from the bottom.
void AnchorBottom(GameObject& object)
{
    // Equal anchors tie the object to a point instead of stretching it, so its own size is kept.
    // With the pivot at the bottom too, an anchored y of 380 puts its lower edge 380 above the
    // parent's.
    host::RectTransform& rect = object.Rect();
    rect.anchorMin = { 0.5F, 0 };
    rect.anchorMax = { 0.5F, 0 };
    rect.pivot = { 0.5F, 0 };
}

GameObject& BuildOptionRow(GameObject* parent)
{
    auto& root = GameObject::CreateInactive("MessCellView", parent);
    auto& row = root.AddComponent<MessCellView>();
    // The zero size is only a placeholder, as the next step stretches the item over its row,
    // whatever height the row is given.
    auto& itemObject = Child("MessCellItem", root, 0, 0);
    host::StretchOverParent(itemObject.Rect());
    auto& item = itemObject.AddComponent<MessCellItem>();
    auto& background = ImageObject("bgImage", itemObject, 0, 0);
    host::StretchOverParent(background.GetGameObject().Rect());
    background.raycastTarget = false;
    item.bgImage = host::Ref<host::Image>(&background);
    item.TextInbox = host::Ref<host::Text>(&TextObject("TextInbox", itemObject, OptionTextWidth));
    // Over the whole option.
    auto& button = ButtonObject("openGunViewButton", itemObject, 0, 0);
    host::StretchOverParent(button.GetGameObject().Rect());
    item.openGunViewButton = host::Ref<host::Button>(&button);
    // This one item is both the row's first cell and its cell prefab. The entry has to be added
    // first, because front() on an empty list is undefined.
    row.rowViews.emplace_back(&item);
    row.cellItemPrefab = row.rowViews.front();
    return root;
}

GameObject& BuildBubbleRow(GameObject* parent)
{
    auto& root = GameObject::CreateInactive("ConversationCellView", parent);
    auto& row = root.AddComponent<ConversationCellView>();
    auto& itemObject = Child("ConversationCellItem", root, 0, 0);
    host::StretchOverParent(itemObject.Rect());
    auto& item = itemObject.AddComponent<ConversationCellItem>();
    // The bubble is 740 wide, 40 more than its 700-wide label, which leaves a margin around the
    // text. Both bubbles have the label as their child, so hiding a bubble hides its text.
    auto& bot = ImageObject("botMessageView", itemObject, BubbleTextWidth + 40, 0).GetGameObject();
    item.botMessageView = host::Ref<GameObject>(&bot);
    item.textBot = host::Ref<host::Text>(&TextObject("textBot", bot, BubbleTextWidth));
    auto& user = ImageObject("playerMessageView", itemObject, BubbleTextWidth + 40, 0).GetGameObject();
    item.playerMessageView = host::Ref<GameObject>(&user);
    item.textPlayer = host::Ref<host::Text>(&TextObject("textPlayer", user, BubbleTextWidth));
    auto& dots = ImageObject("animTyping", itemObject, 120, 60).GetGameObject();
    // The typing dots start hidden, while the two bubbles are left active in the template.
    dots.SetActive(false);
    item.animTyping = host::Ref<GameObject>(&dots);
    row.rowViews.emplace_back(&item);
    row.cellItemPrefab = row.rowViews.front();
    return root;
}

GameObject& BuildMessageView(GameObject* parent)
{
    // The name is the same constant by which LinkChatToLanguagePopup looks the screen up, so the
    // two have to change together.
    auto& root = GameObject::CreateInactive(std::string(GameConstants::MESSAGE_VIEW_NAME), parent);
    auto& view = root.AddComponent<MessageUIView>();
    view.showDuration = ScreenShowDuration;
    view.hideDuration = ScreenHideDuration;
    ImageObject("background", root, ScreenWidth, 2400).raycastTarget = false;
    auto& back = ButtonObject("backButton", root, 120, 120);
    auto& icon = ImageObject("soundVisual", root, 140, 140);
    auto& title = Child("titleLocalize", root, 600, 80).AddComponent<host::Text>();
    title.fontSize = 48;

    auto& area = Child("rectConversation", root, ScreenWidth, 890);
    // Hung from the top middle: the upper edge lies 220 below the root's top and, at 890 high, the
    // lower edge 1110 below it. On a root 2400 high that is 1290 above the bottom.
    host::RectTransform& areaRect = area.Rect();
    areaRect.anchorMin = { 0.5F, 1 };
    areaRect.anchorMax = { 0.5F, 1 };
    areaRect.pivot = { 0.5F, 1 };
    areaRect.anchoredPosition = { 0, -220 };
    auto& bubbles = Child("scrollerConversation", area, 0, 0);
    host::StretchOverParent(bubbles.Rect());
    auto& bubbleList = bubbles.AddComponent<host::ListView>();
    bubbleList.spacing = 20;
    bubbleList.paddingTop = 20;
    bubbleList.paddingBottom = 20;

    // At 620 high and 380 up, the panel covers 380 to 1000 above the root's bottom. On a 2400-high
    // root this leaves 290 free below the conversation area; changing either height or offset
    // alters that gap.
    auto& panel = Child("bgChatList", root, ScreenWidth, 620);
    AnchorBottom(panel);
    panel.Rect().anchoredPosition = { 0, 380 };
    panel.AddComponent<host::Image>().raycastTarget = false;
    auto& options = Child("scrollerChatList", panel, 0, 0);
    host::StretchOverParent(options.Rect());
    auto& optionList = options.AddComponent<host::ListView>();
    optionList.spacing = 10;
    optionList.paddingTop = 10;
    optionList.paddingBottom = 10;

    auto& reset = ButtonObject("buttonReset", root, 600, 140);
    AnchorBottom(reset.GetGameObject());
    reset.GetGameObject().Rect().anchoredPosition = { 0, 500 };
    // At 140 high and 500 up, the button covers 500 to 640, which is within the option panel's
    // span. It starts hidden, so it does not lie over the options.
    reset.GetGameObject().SetActive(false);

    // Added before the chat controller, which takes a reference to it at the end of the wiring.
    auto& conversation = root.AddComponent<ConversationViewController>();
    conversation.scrollerConversation = host::Ref<host::ListView>(&bubbleList);
    // The row builders go straight to the controllers as templates and are not filed with
    // Resources, unlike the screen itself. The path is passed along with the builder.
    conversation.cellPrefab = std::make_shared<const host::Template>(BubbleRowPath, BuildBubbleRow);
    conversation.ringSendMessage = host::Assets::AudioClipOf(SendClipKey);
    conversation.ringGetMessage = host::Assets::AudioClipOf(ReceiveClipKey);

    auto& controller = root.AddComponent<MessageViewController>();
    controller.soundVisual = host::Ref<host::Image>(&icon);
    controller.titleLocalize = host::Ref<host::Text>(&title);
    controller.backButton = host::Ref<host::Button>(&back);
    controller.scrollerChatList = host::Ref<host::ListView>(&optionList);
    controller.cellPrefab = std::make_shared<const host::Template>(OptionRowPath, BuildOptionRow);
    controller.buttonReset = host::Ref<host::Button>(&reset);
    controller.bgChatList = host::Ref<GameObject>(&panel);
    controller.rectConversation = host::Ref<GameObject>(&area);
    controller.conversationViewController = host::Ref<ConversationViewController>(&conversation);
    return root;
}

} // namespace

void RegisterMessageScreen()
{
    host::Resources::RegisterTemplate(std::string(GameConstants::PREFAB_MESSAGE_VIEW), BuildMessageView);
    // The callbacks are matched by position: the conversation's resizer comes first and the reply
    // options' second.
    LocalizationPopup::SetChatResizers(LocalizationPopup::ChatResizers {
        [](ConversationViewController& conversation) { conversation.ResizeScroller(); },
        [](MessageViewController& chat) { chat.ResizeScroller(); },
    });
}

void LinkChatToLanguagePopup(LocalizationPopup& popup)
{
    // The view controller is used at once, so it must be registered with the locator before a
    // popup is linked.
    auto views = ServiceLocator::Instance().Resolve<SimpleViewController>();
    host::UIView* view = views->GetView(std::string(GameConstants::MESSAGE_VIEW_NAME));
    // Without a chat screen the popup keeps the references it had.
    if (view == nullptr) {
        return;
    }
    auto* chat = view->GetGameObject().GetComponent<MessageViewController>();
    // When the view has no chat controller, this reference is set to an empty one and the
    // conversation reference below is left unchanged.
    popup.messageViewController = host::Ref<MessageViewController>(chat);
    if (chat != nullptr) {
        popup.conversationViewController = chat->conversationViewController;
    }
}

} // namespace prankcall
