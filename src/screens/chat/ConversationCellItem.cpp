#include "src/screens/chat/ConversationCellItem.h"

#include "host/localization/Localization.h"
#include "host/schedule/Timing.h"
#include "host/ui/Text.h"
#include "src/core/GameSingleton.h"

#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

void SetActive(const host::Ref<host::GameObject>& object, bool active)
{
    if (host::GameObject* live = object.Get()) {
        live->SetActive(active);
    }
}

// Holds only the dots' handle: the routine outlives nothing it points at.
host::Routine TypingDots(host::Ref<host::GameObject> dots, bool isPlayer)
{
    if (isPlayer) {
        co_await host::WaitForSeconds { ConversationCellItem::TYPING_DELAY };
        SetActive(dots, true);
    }
    co_await host::WaitForSeconds { ConversationCellItem::TYPING_DURATION };
    SetActive(dots, false);
}

} // namespace

void ConversationCellItem::Awake()
{
    _timing = GameSingleton::Instance().timing;
}

void ConversationCellItem::SetData(MessageData& entry, bool /*isCalculateLayout*/, bool isLastItem)
{
    // A row handed back for the line it showed, in the language it showed
    // it in, already shows its text. The label follows language changes by
    // itself, but the re-measure run by a change may come before the label's
    // own turn.
    const std::string& language = host::Localization::Instance().CurrentLanguage();
    const bool sameLine = _hasLine && _messageData.id == entry.id && _messageData.player == entry.player
        && _messageData.isPlayerMessage == entry.isPlayerMessage && _lineLanguage == language;
    _messageData = entry;
    _hasLine = true;
    if (!_nameLocalize) {
        _nameLocalize = textBot;
    }
    if (!nameLocalize) {
        nameLocalize = textPlayer;
    }
    host::Text& speaker = entry.isPlayerMessage ? *nameLocalize : *_nameLocalize;
    if (!sameLine) {
        speaker.SetTerm(ScriptTerm(entry.player, entry.isPlayerMessage, entry.id));
        _lineLanguage = language;
    }
    const auto textHeight = static_cast<float>(speaker.PreferredHeight());
    entry.cellSize = textHeight + TEXT_PADDING;
    SetActive(playerMessageView, entry.isPlayerMessage);
    SetActive(botMessageView, !entry.isPlayerMessage);
    // Dots started for an earlier binding stop, even when the row was handed
    // back without going through the pool.
    StopTyping();
    SetActive(animTyping, false);
    if (isLastItem && entry.isPlayerMessage) {
        // A row built while the chat is hidden (a re-measure from the language
        // popup) shows no dots: nothing would stop them before it is enabled.
        if (IsActiveAndEnabled()) {
            host::Timing* timing = _timing.Get();
            if (timing == nullptr) {
                throw std::logic_error("the root object has no frame scheduler for the typing dots");
            }
            _setAvticeAniCounterHandle = timing->RunRoutine(SetActiveAnim(true));
        }
        // The user's text is the speaker's.
        entry.cellSize = textHeight + TYPING_PADDING;
    }
    _messageData.cellSize = entry.cellSize;
}

host::Routine ConversationCellItem::SetActiveAnim(bool isPlayer)
{
    return TypingDots(animTyping, isPlayer);
}

void ConversationCellItem::OnDisable()
{
    StopTyping();
    SetActive(animTyping, false);
}

void ConversationCellItem::OnDestroy()
{
    StopTyping();
}

void ConversationCellItem::StopTyping()
{
    if (host::Timing* timing = _timing.Get()) {
        timing->Kill(_setAvticeAniCounterHandle);
    }
    _setAvticeAniCounterHandle = {};
}

} // namespace prankcall
