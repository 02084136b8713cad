#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/listview/IListViewDelegate.h"
#include "host/localization/Localization.h"
#include "host/media/AudioClip.h"
#include "src/data/SoundConfig.h"
#include "src/screens/chat/MessageData.h"

#include <memory>
#include <vector>

namespace host {
class Template;
class UIView;
} // namespace host

namespace prankcall {

// The conversation of the chat screen: a bubble list that starts with the
// character's greeting and grows by the user's bubble and the answer of every
// option. Every send and every answer recycles the rows, measures the whole
// conversation again and jumps to the newest bubble. Also the data source of
// its list view. Expected on the chat view's own object: without a view it
// hooks no show or hide.
class ConversationViewController : public host::Component, public host::IListViewDelegate {
public:
    static constexpr int FRAME_RATE = 60;
    // Where the newest bubble lands: this far down it, this far down the list.
    static constexpr float JUMP_OFFSET = 0.75F;
    static constexpr int64_t VIBRATE_MILLISECONDS = 100;

    // Editor fields.
    host::Ref<host::ListView> scrollerConversation;
    // The row template: a ConversationCellView with its bubble item.
    std::shared_ptr<const host::Template> cellPrefab;
    Player player = Player::SantaClaus;
    host::AudioClipRef ringSendMessage;
    host::AudioClipRef ringGetMessage;

    // A new conversation for the character: the greeting alone.
    void Init(const SoundConfig& config);
    // Reloads at the top with the stored heights.
    void ReloadListChat();
    // The measuring pass: every row is filled once and stores its height, then
    // the list reloads at the top.
    void ResizeScroller();
    void OnLanguageChanged();
    void OnSendMessage(int messageId);
    void OnGetMessageBot(int messageId);
    // The answer's vibration and flash, each when its setting is on.
    void CreateFxGetMessage();

    int GetNumberOfCells(host::ListView& listView) override;
    float GetCellViewSize(host::ListView& listView, int dataIndex) override;
    host::ListViewCell& GetCellView(host::ListView& listView, int dataIndex, int cellIndex) override;

    const std::vector<MessageData>& Entries() const { return _databot; }
    const SoundConfig& CurrentConfig() const { return soundConfig; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void AddEntry(int messageId, bool isPlayerMessage);
    void SubscribeLanguage();
    void UnsubscribeLanguage();
    host::ListView& List() const;

    host::Ref<host::UIView> _viewRef;
    bool _isCalculateLayout = false;
    SoundConfig soundConfig;
    std::vector<MessageData> _databot;
    int _numberCellPerRow = 1;
    host::LanguageChangedToken _languageToken;
};

} // namespace prankcall
