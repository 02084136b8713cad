#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/schedule/Routine.h"

#include <functional>
#include <vector>

namespace host {
class LanguageSelector;
class Toggle;
class ToggleGroup;
class UIPopup;
} // namespace host

namespace prankcall {

// The chat screen's two lists; they belong to the prank screens, above this
// subsystem, and are reached only through ChatResizers.
class MessageViewController;
class ConversationViewController;

// The language popup: one toggle per language, exactly one on, the current
// language's. Turning another one on makes its language the app's language
// at once; there is no confirm step. Fetched fresh for every opening.
class LocalizationPopup : public host::Component {
public:
    // How the popup makes the chat lists re-measure their rows; installed by
    // the composition, which sees the screens. Either may be empty.
    struct ChatResizers {
        std::function<void(ConversationViewController&)> conversation;
        std::function<void(MessageViewController&)> message;
    };
    static void SetChatResizers(ChatResizers resizers);

    // Editor fields.
    std::vector<host::Ref<host::Toggle>> _toggles;
    host::Ref<host::ToggleGroup> _toggleGroup;
    host::Ref<MessageViewController> messageViewController;
    host::Ref<ConversationViewController> conversationViewController;

    // The selectors of the toggles that offer a language the app knows, in
    // toggle order; filled by the set-up routine.
    std::vector<host::Ref<host::LanguageSelector>> _setLanguages;
    host::Ref<host::UIPopup> popupRef;

    // The bubble list first, then the option list; a list that is not there
    // is skipped.
    void ResizeScrollMessageView();

protected:
    void Start() override;

private:
    host::Routine PostInit();
    void SetUpToggles();
};

} // namespace prankcall
