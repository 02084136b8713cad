/*
 * Runs a scripted chat from a shrinking vector of reply options. Init fills the vector and
 * restarts the conversation, and the show event then measures, reloads and subscribes to taps. A
 * tap arrives as a hub message, removes its option and starts a routine that sends the user's
 * bubble, waits and adds the answer. The flag isReceived is false during that wait, which blocks
 * further taps and holds back the reset button. Hiding drops the subscriptions, and disabling
 * kills the wait and raises the flag again.
 */
#include "src/screens/chat/MessageViewController.h"

#include "host/messaging/IMessageHub.h"
#include "host/schedule/Timing.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/AnalyticHelper.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "src/core/AssetLoader.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/data/AnalyticDataController.h"
#include "src/screens/chat/ConversationViewController.h"
#include "src/screens/chat/MeasuringPass.h"
#include "src/screens/chat/MessCellView.h"
#include "src/screens/chat/MessageClickEvent.h"
#include "src/screens/shared/ListReturn.h"
#include "src/ui/SimpleViewController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

constexpr std::string_view BridgeUser = "the chat screen";

void SetActive(const host::Ref<host::GameObject>& object, bool active)
{
    // An unset or dead handle is skipped, so the callers need no check of their own.
    if (host::GameObject* live = object.Get()) {
        live->SetActive(active);
    }
}

// Switches the component's whole game object, not just the component. For a handle to a GameObject
// the plain overload above is chosen.
template<class T> void SetActive(const host::Ref<T>& component, bool active)
{
    if (T* live = component.Get()) {
        live->GetGameObject().SetActive(active);
    }
}

} // namespace

int MessageViewController::MessageCountOf(Player player)
{
    // The count is also the highest option id, since Init numbers the options from 1. Without a
    // default case, a compiler that checks switches can point out a newly added kind; until it is
    // listed it gets 0 options.
    switch (player) {
    case Player::SantaClaus:
        return 19;
    case Player::Grinch:
    case Player::HalloweenPumpkin:
    case Player::ChristmasSnowman:
        return 10;
    case Player::LittleMatchGirl:
        return 7;
    }
    return 0;
}

void MessageViewController::Awake()
{
    // Kept as a handle and tested at each use, because the scheduler belongs to the root object
    // and not to this screen.
    _timing = GameSingleton::Instance().timing;
}

void MessageViewController::Start()
{
    OptionList().SetDelegate(this);
    _viewRef = host::Ref<host::UIView>(GetGameObject().GetComponent<host::UIView>());
    const host::Ref<MessageViewController> self(this);
    if (host::UIView* view = _viewRef.Get()) {
        view->onShowStarted.AddListener([self] {
            if (MessageViewController* live = self.Get()) {
                live->ActionOnShow();
            }
        });
        view->onHideStarted.AddListener([self] {
            if (MessageViewController* live = self.Get()) {
                live->ActionOnHide();
            }
        });
    }
    if (host::Button* back = backButton.Get()) {
        back->onPointerUp.AddListener([self] {
            if (MessageViewController* live = self.Get()) {
                live->OnClickBack();
            }
        });
    }
    if (host::Button* reset = buttonReset.Get()) {
        reset->onClick.AddListener([self] {
            if (MessageViewController* live = self.Get()) {
                live->OnClickReset();
            }
        });
    }
}

void MessageViewController::OnEnable()
{
    // Undoes the swap made by ShowResetButton, in case the screen was left with the reset button
    // up.
    SetActive(bgChatList, true);
    SetActive(scrollerChatList, true);
    SetActive(buttonReset, false);
}

void MessageViewController::OnDisable()
{
    // The answer of a pending option never comes; the option stays removed.
    StopReply();
    // A killed routine cannot raise the flag itself; left false, it would make OnMessageClick
    // ignore every later tap.
    isReceived = true;
}

void MessageViewController::OnDestroy()
{
    StopReply();
    UnsubscribeLanguage();
    _subscriptionTokens.clear();
}

void MessageViewController::Init(const SoundConfig& soundConfig, bool isShowInterOnVisible)
{
    _soundConfig = soundConfig;
    _isShowInterOnVisible = isShowInterOnVisible;
    if (host::Image* icon = soundVisual.Get()) {
        icon->SetSprite(host::Sprite { soundConfig.iconBtn });
    }
    if (host::Text* title = titleLocalize.Get()) {
        title->SetTerm("key_FAKEMESSAGE_" + std::to_string(soundConfig.id));
    }
    _data.clear();
    messageCount = MessageCountOf(soundConfig.player);
    // Ids start at 1 because 0 is the greeting. The Grinch gets ten entries, ids 1 to 10, each
    // with height 0 until ResizeScroller measures it.
    for (int id = 1; id <= messageCount; ++id) {
        _data.push_back(MessageData { id, soundConfig.player, false, 0 });
    }
    Conversation().Init(soundConfig);
    if (soundConfig.type == SoundType::FAKEMESSAGE) {
        auto counters = ServiceLocator::Instance().Resolve<AnalyticDataController>();
        auto analytics = ServiceLocator::Instance().Resolve<AnalyticHelper>();
        // The counter goes up before the event is sent, so the event carries the new total: a
        // stored 4 is reported as 5. A restart through OnClickReset runs Init too and counts as
        // another opening.
        counters->SetCountMessage(counters->CountMessage() + 1);
        analytics->CountMessageEvent(counters->CountMessage());
        counters->OnShowMessageView(soundConfig.id);
        analytics->CountMessageCharacterEvent(soundConfig.id, counters->GetCharaterMessageCount(soundConfig.id));
    }
}

void MessageViewController::ActionOnShow()
{
    GameSingleton& root = GameSingleton::Instance();
    root.IsOpenFromNotification = false;
    auto views = ServiceLocator::Instance().Resolve<SimpleViewController>();
    views->StopRandomMessage();

    auto counters = ServiceLocator::Instance().Resolve<AnalyticDataController>();
    // The stored flag makes this a one-time step: the first opening sets it and enables the
    // interstitials, later ones skip the block.
    if (!counters->IsPassFirstGameplay()) {
        counters->SetIsPassFirstGameplay(true);
        GameSingleton::RequireBridge(BridgeUser).EnableAdsInter();
    }

    // As in the conversation, the old token goes first, so a repeated show does not lose track of
    // a subscription.
    UnsubscribeLanguage();
    const host::Ref<MessageViewController> self(this);
    _languageToken = host::Localization::Instance().SubscribeLanguageChanged([self] {
        if (MessageViewController* live = self.Get()) {
            live->OnLanguageChanged();
        }
    });

    // This measures the options but keeps their scroll position; the reload after it moves them to
    // the top.
    ResizeScroller();
    OptionList().ReloadData(0);
    Conversation().ReloadListChat();

    // Emptied before the new token is added, so tokens do not pile up when the view is shown
    // again.
    _subscriptionTokens.clear();
    _subscriptionTokens.push_back(ServiceLocator::Instance().Resolve<host::IMessageHub>()->Subscribe<MessageClickEvent>(
        [self](const MessageClickEvent& message) {
            if (MessageViewController* live = self.Get()) {
                live->OnMessageClick(message);
            }
        }));

    ShowAds();
    views->CacheLastViewOfCall(_viewRef.Get());
}

void MessageViewController::ActionOnHide()
{
    UnsubscribeLanguage();
    _subscriptionTokens.clear();
    ServiceLocator::Instance().Resolve<AssetLoader>()->CleanAssetWithTag(AssetTag::MessageScreen);
}

void MessageViewController::OnLanguageChanged()
{
    ResizeScroller();
}

void MessageViewController::OnMessageClick(const MessageClickEvent& message)
{
    // The message carries the option's id, not its place in the vector. Places shift as options
    // go: once option 1 is removed, option 2 sits at index 0.
    const auto found = std::find_if(
        _data.begin(), _data.end(), [&](const MessageData& option) { return option.id == message.Content; });
    // Ignores a tap on an option already removed, and any tap made while an answer is pending.
    if (found == _data.end() || !isReceived) {
        return;
    }
    // Copied out first, since the erase invalidates the iterator.
    const int id = found->id;
    _data.erase(found);
    ResizeScroller();
    host::Timing* timing = _timing.Get();
    if (timing == nullptr) {
        throw std::logic_error("the root object has no frame scheduler for the chat's replies");
    }
    // The handle is kept so that StopReply can end the wait.
    onGetMessageBot = timing->RunRoutine(MessageInComing(id));
}

host::Routine MessageViewController::MessageInComing(int messageId)
{
    // Runs on the root object's scheduler: the component may be gone at the
    // end of the wait, so it is reached through a weak handle only.
    const host::Ref<MessageViewController> self(this);
    // Up to the co_await the members are used directly; after it only the weak handle and
    // messageId are touched. The id is a by-value parameter and so lives in the coroutine's own
    // frame during the wait.
    isReceived = false;
    Conversation().OnSendMessage(messageId);
    co_await host::WaitForSeconds { REPLY_DELAY };
    MessageViewController* live = self.Get();
    if (live == nullptr) {
        co_return;
    }
    live->Conversation().OnGetMessageBot(messageId);
    // Must come before ShowResetButton, which returns early while the flag is false.
    live->isReceived = true;
    live->ShowResetButton();
}

void MessageViewController::ShowResetButton()
{
    // Both conditions matter: tapping Santa's 19th option empties the vector at once, but the
    // button has to wait until that last answer has arrived.
    if (!_data.empty() || !isReceived) {
        return;
    }
    SetActive(bgChatList, false);
    SetActive(scrollerChatList, false);
    SetActive(buttonReset, true);
    auto counters = ServiceLocator::Instance().Resolve<AnalyticDataController>();
    counters->SetCompletedLevel(counters->CompletedLevel() + 1);
    ServiceLocator::Instance().Resolve<AnalyticHelper>()->CompletedLevel(counters->CompletedLevel());
}

void MessageViewController::OnClickReset()
{
    SetActive(bgChatList, true);
    SetActive(scrollerChatList, true);
    SetActive(buttonReset, false);
    // Goes through the view registry by name. Passing false stores that flag for the new chat.
    ServiceLocator::Instance()
        .Resolve<SimpleViewController>()
        ->RequireController<MessageViewController>(GameConstants::MESSAGE_VIEW_NAME)
        .Init(_soundConfig, false);
    // The measuring reload, so that the new greeting gets its height at once.
    Conversation().ResizeScroller();
    // Init rebuilt the options with height 0, so they need their own pass beside the
    // conversation's.
    ResizeScroller();
    // The remote switch is read after the chat is rebuilt, so the new chat is in place whether or
    // not an ad follows.
    if (GameSingleton::RequireBridge(BridgeUser)
            .GetRemoteConfigBoolValue(std::string(RemoteConfigKeys::PRESS_BUTTON_RESET))) {
        ServiceLocator::Instance().Resolve<AdsHelper>()->ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE);
    }
}

void MessageViewController::OnClickBack()
{
    host::UIView& list
        = ServiceLocator::Instance().Resolve<SimpleViewController>()->RequireView(GameConstants::SELECT_GUN_VIEW_NAME);
    // The list is rebuilt and shown before this view hides.
    ListReturn::RebuildList(list, SoundType::FAKEMESSAGE);
    list.Show();
    if (host::UIView* view = _viewRef.Get()) {
        view->HideInstant();
    }
    if (GameSingleton::RequireBridge(BridgeUser)
            .GetRemoteConfigBoolValue(std::string(RemoteConfigKeys::MESSAGE_TO_SELECT_MESSAGE))) {
        ServiceLocator::Instance().Resolve<AdsHelper>()->ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE);
    }
}

void MessageViewController::ShowAds()
{
    const int adsType = GameSingleton::RequireBridge(BridgeUser)
                            .GetRemoteConfigIntValue(std::string(RemoteConfigKeys::MESSAGE_SCREEN_MREC_TYPE));
    auto ads = ServiceLocator::Instance().Resolve<AdsHelper>();
    // Any other type requests no ad here, and the layout call below leaves the layout alone for a
    // type without an entry in both vectors.
    if (adsType == 1) {
        ads->ShowBanner(GameConstants::MESSAGE_VIEW_ID);
    } else if (adsType == 0) {
        ads->OnlyShowRectAds();
    }
    SetUiWhenShowAds(adsType);
}

void MessageViewController::SetUiWhenShowAds(int adsType)
{
    // The sign is tested before the conversion to an unsigned index. With the default vectors,
    // type 0 places the panel at y 790 and makes the conversation 495 high, type 1 gives 380 and
    // 890, and type 2 fails the size check.
    if (adsType < 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(adsType);
    if (index >= posYOfChatList.size() || index >= heightOfConversations.size()) {
        return;
    }
    if (host::GameObject* panel = bgChatList.Get()) {
        panel->Rect().anchoredPosition.y = posYOfChatList[index];
    }
    if (host::GameObject* area = rectConversation.Get()) {
        area->Rect().sizeDelta.y = heightOfConversations[index];
    }
}

void MessageViewController::ResizeScroller()
{
    host::ListView& list = OptionList();
    // Read before the pass, because measuring leaves the list without rows until the reload.
    const float position = list.NormalizedScrollPosition();
    MeasureEveryRow(list, _isCalculateLayout);
    list.ReloadData(position);
}

int MessageViewController::GetNumberOfCells(host::ListView& /*listView*/)
{
    const auto count = static_cast<int>(_data.size());
    // Division rounded up, so a partly filled last row still counts: 19 options give 19 rows at
    // one per row, and would give 10 at two. No options give 0 rows.
    return (count + _numberCellPerRow - 1) / _numberCellPerRow;
}

float MessageViewController::GetCellViewSize(host::ListView& /*listView*/, int dataIndex)
{
    // Uses the row index as the option index, which holds while a row has one item. An index
    // outside the vector throws std::out_of_range.
    return _data.at(static_cast<std::size_t>(dataIndex)).cellSize;
}

host::ListViewCell& MessageViewController::GetCellView(host::ListView& listView, int dataIndex, int /*cellIndex*/)
{
    if (!cellPrefab) {
        throw std::logic_error("the chat screen has no option row template");
    }
    auto& row = listView.GetCellView<MessCellView>(*cellPrefab);
    const int first = dataIndex * _numberCellPerRow;
    row.NameFor(first, _numberCellPerRow);
    // The vector is passed as non-const so that MessCellItem::SetData can store cellSize in the
    // option itself; it does so only while the measuring flag is up.
    row.SetData(first, _data, _isCalculateLayout);
    return row;
}

void MessageViewController::StopReply()
{
    // The handle may be empty here, as when the screen closes before an option was tapped. If the
    // scheduler is gone, only the handle is cleared.
    if (host::Timing* timing = _timing.Get()) {
        timing->Kill(onGetMessageBot);
    }
    onGetMessageBot = {};
}

void MessageViewController::UnsubscribeLanguage()
{
    host::Localization::Instance().UnsubscribeLanguageChanged(_languageToken);
    _languageToken = {};
}

ConversationViewController& MessageViewController::Conversation() const
{
    // A missing conversation throws here, so callers can use the reference without a check.
    ConversationViewController* conversation = conversationViewController.Get();
    if (conversation == nullptr) {
        throw std::logic_error("the chat screen has no conversation");
    }
    return *conversation;
}

host::ListView& MessageViewController::OptionList() const
{
    // Looked up on each call and not cached, so a list that is gone is noticed at the next use.
    host::ListView* list = scrollerChatList.Get();
    if (list == nullptr) {
        throw std::logic_error("the chat screen has no option list");
    }
    return *list;
}

} // namespace prankcall
