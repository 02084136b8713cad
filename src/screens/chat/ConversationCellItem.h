#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/schedule/Routine.h"
#include "src/screens/chat/MessageData.h"

#include <string>

namespace host {
class GameObject;
class ListView;
class Text;
class Timing;
} // namespace host

namespace prankcall {

class ConversationViewController;

// One bubble of the conversation: the character's or the user's, and under
// the user's latest bubble the typing dots. The dots routine runs on the root
// object's frame scheduler and belongs to this item: it is stopped whenever
// the item is disabled (its row recycled, cleared or hidden), bound again or
// destroyed, and it reaches the dots only through a weak handle.
class ConversationCellItem : public host::Component {
public:
    // Room below the speaker's text, and below the user's latest bubble for the dots.
    static constexpr float TEXT_PADDING = 25.0F;
    static constexpr float TYPING_PADDING = 150.0F;
    static constexpr double TYPING_DELAY = 0.75;
    static constexpr double TYPING_DURATION = 4.0;

    // Editor fields.
    host::Ref<host::GameObject> botMessageView;
    host::Ref<host::GameObject> playerMessageView;
    host::Ref<host::Text> textBot;
    host::Ref<host::Text> textPlayer;
    host::Ref<host::GameObject> animTyping;
    host::Ref<ConversationViewController> conversationViewController;
    host::Ref<host::ListView> scroller;

    // Shows the entry and stores its measured height in it; the last entry,
    // when it is the user's, also starts the typing dots.
    void SetData(MessageData& entry, bool isCalculateLayout, bool isLastItem);
    // The typing dots: for the user wait, show them, wait, hide them; for the
    // character only the second wait and the hide.
    host::Routine SetActiveAnim(bool isPlayer);

    const MessageData& Data() const { return _messageData; }
    bool IsTyping() const { return _setAvticeAniCounterHandle.IsRunning(); }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopTyping();

    host::Ref<host::Text> _nameLocalize;
    host::Ref<host::Text> nameLocalize;
    host::Ref<host::Timing> _timing;
    host::RoutineHandle _setAvticeAniCounterHandle;
    MessageData _messageData;
    bool _hasLine = false;
    std::string _lineLanguage;
};

} // namespace prankcall
