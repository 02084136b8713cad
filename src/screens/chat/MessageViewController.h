#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/listview/IListViewDelegate.h"
#include "host/localization/Localization.h"
#include "host/messaging/SubscriptionToken.h"
#include "host/schedule/Routine.h"
#include "src/data/SoundConfig.h"
#include "src/screens/chat/MessageData.h"

#include <memory>
#include <vector>

namespace host {
class Button;
class GameObject;
class Image;
class Template;
class Text;
class Timing;
class UIView;
} // namespace host

namespace prankcall {

class ConversationViewController;
class MessageClickEvent;

// The chat screen, "MessageView": the character's icon and name, the
// conversation and below it the reply options. A tapped option becomes the
// user's bubble and is answered 2.5 s later; when no option is left the reset
// button starts the chat over. Also places the screen's ad, counts chat
// openings and completed chats, and goes back to the character list. Also the
// data source of the option list.
//
// Open it with Init, then show the view. The reply wait runs on the root
// object's scheduler and is stopped when this component is disabled (the
// view hid) or destroyed.
class MessageViewController : public host::Component, public host::IListViewDelegate {
public:
    static constexpr double REPLY_DELAY = 2.5;
    static constexpr int NUMBER_CELL_PER_ROW = 1;

    // Editor fields.
    host::Ref<host::Image> soundVisual;
    host::Ref<host::Text> titleLocalize;
    host::Ref<host::Button> backButton;
    host::Ref<host::ListView> scrollerChatList;
    // The row template: a MessCellView with its option item.
    std::shared_ptr<const host::Template> cellPrefab;
    Player player = Player::SantaClaus;
    host::Ref<host::Button> buttonReset;
    host::Ref<host::GameObject> bgChatList;
    host::Ref<host::GameObject> rectConversation;
    host::Ref<ConversationViewController> conversationViewController;

    // Per "Message_Screen_MREC_type" 0 (rectangle ad) and 1 (banner).
    std::vector<float> heightOfConversations { 495.0F, 890.0F };
    std::vector<float> posYOfChatList { 790.0F, 380.0F };

    bool isReceived = true;
    int messageCount = 0;
    host::RoutineHandle onGetMessageBot;

    // The number of reply options of a character kind; 0 for a kind without a script.
    static int MessageCountOf(Player player);

    // Sets the screen up for the character (full options, the greeting
    // alone) and counts a chat opening; reloads nothing itself.
    void Init(const SoundConfig& soundConfig, bool isShowInterOnVisible);
    // Re-measures the options, keeping the scroll position.
    void ResizeScroller();
    void OnLanguageChanged();
    void ShowResetButton();
    void ShowAds();
    // The layout of ad type 0 or 1; any other type leaves the layout as it is.
    void SetUiWhenShowAds(int adsType);

    int GetNumberOfCells(host::ListView& listView) override;
    float GetCellViewSize(host::ListView& listView, int dataIndex) override;
    host::ListViewCell& GetCellView(host::ListView& listView, int dataIndex, int cellIndex) override;

    const std::vector<MessageData>& Options() const { return _data; }
    const SoundConfig& CurrentConfig() const { return _soundConfig; }
    bool IsShowInterOnVisible() const { return _isShowInterOnVisible; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ActionOnShow();
    void ActionOnHide();
    void OnMessageClick(const MessageClickEvent& message);
    host::Routine MessageInComing(int messageId);
    void OnClickReset();
    void OnClickBack();
    void StopReply();
    void UnsubscribeLanguage();
    ConversationViewController& Conversation() const;
    host::ListView& OptionList() const;

    SoundConfig _soundConfig;
    host::Ref<host::UIView> _viewRef;
    std::vector<host::SubscriptionToken> _subscriptionTokens;
    std::vector<MessageData> _data;
    int _numberCellPerRow = NUMBER_CELL_PER_ROW;
    bool _isShowInterOnVisible = false;
    bool _isCalculateLayout = false;
    host::Ref<host::Timing> _timing;
    host::LanguageChangedToken _languageToken;
};

} // namespace prankcall
