/*
 * Keeps the entries of one conversation in a vector and feeds them to a recycling list view. A
 * message is appended with height 0, then a measuring pass with _isCalculateLayout raised lets the
 * rows store their heights before the list reloads and asks for them. The view's show event
 * measures again and follows language changes until the hide event. Init comes before the first
 * message, since appended entries take their character from the config it stores.
 */
#include "src/screens/chat/ConversationViewController.h"

#include "host/engine/Application.h"
#include "host/engine/GameObject.h"
#include "host/media/SoundManager.h"
#include "host/ui/UIView.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/data/SettingController.h"
#include "src/screens/chat/ConversationCellView.h"
#include "src/screens/chat/MeasuringPass.h"

#include <stdexcept>
#include <string>

namespace prankcall {

void ConversationViewController::Start()
{
    List().SetDelegate(this);
    _viewRef = host::Ref<host::UIView>(GetGameObject().GetComponent<host::UIView>());
    if (host::UIView* view = _viewRef.Get()) {
        // The listeners hold a weak handle instead of this, so an event raised after the component
        // is gone does nothing.
        const host::Ref<ConversationViewController> self(this);
        view->onShowStarted.AddListener([self] {
            if (ConversationViewController* live = self.Get()) {
                live->SubscribeLanguage();
                live->ResizeScroller();
            }
        });
        view->onHideStarted.AddListener([self] {
            if (ConversationViewController* live = self.Get()) {
                live->UnsubscribeLanguage();
            }
        });
    }
    host::Application::SetTargetFrameRate(FRAME_RATE);
}

void ConversationViewController::OnDestroy()
{
    UnsubscribeLanguage();
}

void ConversationViewController::Init(const SoundConfig& config)
{
    soundConfig = config;
    // Replaces the whole vector, so no entry of an earlier chat remains. The list is not told: the
    // caller reloads it, with ResizeScroller if the greeting needs its height, which is 0 here.
    _databot = { MessageData { 0, config.player, false, 0 } };
}

void ConversationViewController::ReloadListChat()
{
    // Measures nothing, so an entry still at height 0 is reported to the list as 0.
    List().ReloadData(0);
}

void ConversationViewController::ResizeScroller()
{
    host::ListView& list = List();
    MeasureEveryRow(list, _isCalculateLayout);
    list.ReloadData(0);
}

void ConversationViewController::OnLanguageChanged()
{
    ResizeScroller();
}

void ConversationViewController::OnSendMessage(int messageId)
{
    AddEntry(messageId, true);
}

void ConversationViewController::OnGetMessageBot(int messageId)
{
    AddEntry(messageId, false);
}

void ConversationViewController::AddEntry(int messageId, bool isPlayerMessage)
{
    // Fetched before the entry is added, so a missing list throws while the vector is still
    // unchanged.
    host::ListView& list = List();
    _databot.push_back(MessageData { messageId, soundConfig.player, isPlayerMessage, 0 });
    host::SoundManager::PlayTrack(isPlayerMessage ? ringSendMessage : ringGetMessage);
    if (!isPlayerMessage) {
        CreateFxGetMessage();
    }
    // The old rows go back to the list's pool as the measuring pass begins,
    // and their typing dots stop; each bubble keeps its pooled row, so only a
    // new bubble builds one. Then straight to the newest bubble: the rows of
    // the top would only be built to go again.
    MeasureEveryRow(list, _isCalculateLayout);
    // The jump takes a row index, not a count: with the greeting, a sent bubble and its answer
    // stored, the size is 3 and the target is row 2. An entry was just added, so the index is
    // never negative.
    list.ReloadDataAndJump(static_cast<int>(_databot.size()) - 1, JUMP_OFFSET, JUMP_OFFSET);
}

void ConversationViewController::CreateFxGetMessage()
{
    auto settings = ServiceLocator::Instance().Resolve<SettingController>();
    IZelvoBridge& bridge = GameSingleton::RequireBridge("the chat bubbles");
    if (settings->IsVibrateOn()) {
        bridge.Vibrate(VIBRATE_MILLISECONDS);
    }
    if (settings->IsFlashOn()) {
        bridge.ActiveFlashLight();
    }
}

int ConversationViewController::GetNumberOfCells(host::ListView& /*listView*/)
{
    // One row per entry, which agrees with GetCellView only while _numberCellPerRow is 1.
    return static_cast<int>(_databot.size());
}

float ConversationViewController::GetCellViewSize(host::ListView& /*listView*/, int dataIndex)
{
    // A bad index throws std::out_of_range; a negative one turns into a huge unsigned value and is
    // caught the same way.
    return _databot.at(static_cast<std::size_t>(dataIndex)).cellSize;
}

host::ListViewCell& ConversationViewController::GetCellView(host::ListView& listView, int dataIndex, int /*cellIndex*/)
{
    if (!cellPrefab) {
        throw std::logic_error("the conversation has no row template");
    }
    auto& row = listView.GetCellView<ConversationCellView>(*cellPrefab);
    const int first = dataIndex * _numberCellPerRow;
    row.NameFor(first, _numberCellPerRow);
    row.SetData(first, _databot, _isCalculateLayout);
    return row;
}

void ConversationViewController::SubscribeLanguage()
{
    // Drops the earlier token first, so that two show events without a hide between them do not
    // leave a subscription whose token is lost.
    UnsubscribeLanguage();
    const host::Ref<ConversationViewController> self(this);
    _languageToken = host::Localization::Instance().SubscribeLanguageChanged([self] {
        if (ConversationViewController* live = self.Get()) {
            live->OnLanguageChanged();
        }
    });
}

void ConversationViewController::UnsubscribeLanguage()
{
    // Also runs with an empty token, for example on the first show. The reset below keeps a later
    // call from handing in the old token again.
    host::Localization::Instance().UnsubscribeLanguageChanged(_languageToken);
    _languageToken = {};
}

host::ListView& ConversationViewController::List() const
{
    host::ListView* list = scrollerConversation.Get();
    if (list == nullptr) {
        throw std::logic_error("the conversation has no list view");
    }
    return *list;
}

} // namespace prankcall
