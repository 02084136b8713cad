#include "src/screens/ConversationCellItem.h"

#include "src/core/GameSingleton.h"

#include <stdexcept>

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
    // A row handed back for the line it showed already shows its text: the
    // label follows language changes by itself.
    const bool sameLine = _hasLine && _messageData.id == entry.id && _messageData.player == entry.player
        && _messageData.isPlayerMessage == entry.isPlayerMessage;
    _messageData = entry;
    _hasLine = true;
    _nameLocalize = textBot;
    nameLocalize = textPlayer;
    host::Text& speaker = entry.isPlayerMessage ? *nameLocalize : *_nameLocalize;
    if (!sameLine) {
        speaker.SetTerm(ScriptTerm(entry.player, entry.isPlayerMessage, entry.id));
    }
    entry.cellSize = static_cast<float>(speaker.PreferredHeight()) + TEXT_PADDING;
    SetActive(playerMessageView, entry.isPlayerMessage);
    SetActive(botMessageView, !entry.isPlayerMessage);
    if (isLastItem && entry.isPlayerMessage) {
        StopTyping();
        // A row built while the chat is hidden (a re-measure from the language
        // popup) shows no dots: nothing would stop them before it is enabled.
        if (IsActiveAndEnabled()) {
            host::Timing* timing = _timing.Get();
            if (timing == nullptr) {
                throw std::logic_error("the root object has no frame scheduler for the typing dots");
            }
            _setAvticeAniCounterHandle = timing->RunRoutine(SetActiveAnim(true));
        }
        entry.cellSize = static_cast<float>(nameLocalize->PreferredHeight()) + TYPING_PADDING;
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
