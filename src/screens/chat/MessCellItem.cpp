#include "src/screens/chat/MessCellItem.h"

#include "host/localization/Localization.h"
#include "host/messaging/IMessageHub.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "src/core/ServiceLocator.h"
#include "src/screens/chat/MessageClickEvent.h"

#include <stdexcept>
#include <string>

namespace prankcall {

void MessCellItem::Start()
{
    if (host::Button* button = openGunViewButton.Get()) {
        const host::Ref<MessCellItem> self(this);
        button->onClick.AddListener([self] {
            if (MessCellItem* live = self.Get()) {
                live->OnClick();
            }
        });
    }
}

void MessCellItem::SetData(MessageData& option, bool isCalculateLayout)
{
    // A row handed back for the option it showed, in the language it showed
    // it in, already shows its text. The label follows language changes by
    // itself, but the re-measure run by a change may come before the label's
    // own turn.
    const std::string& language = host::Localization::Instance().CurrentLanguage();
    const bool sameOption = _hasOption && _messageData.id == option.id && _messageData.player == option.player
        && _optionLanguage == language;
    _messageData = option;
    _hasOption = true;
    if (!_nameLocalize) {
        _nameLocalize = TextInbox;
    }
    host::Text* text = _nameLocalize.Get();
    if (text == nullptr) {
        throw std::logic_error("the reply option has no text");
    }
    if (!sameOption) {
        text->SetTerm(ScriptTerm(option.player, true, option.id));
        _optionLanguage = language;
    }
    if (isCalculateLayout) {
        option.cellSize = static_cast<float>(text->PreferredHeight()) + TEXT_PADDING;
        _messageData.cellSize = option.cellSize;
    }
}

void MessCellItem::OnClick()
{
    ServiceLocator::Instance().Resolve<host::IMessageHub>()->Publish(
        MessageClickEvent(host::Ref<host::Object>(this), _messageData.id));
}

} // namespace prankcall
