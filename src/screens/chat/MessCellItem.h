#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "src/screens/chat/MessageData.h"

#include <string>

namespace host {
class Button;
class Image;
class ListView;
class Text;
} // namespace host

namespace prankcall {

// One reply option of the chat screen; tapping it publishes the option's id
// as a MessageClickEvent on the hub.
class MessCellItem : public host::Component {
public:
    // Room below the option's text.
    static constexpr float TEXT_PADDING = 20.0F;

    // Editor fields.
    host::Ref<host::Text> TextInbox;
    host::Ref<host::Button> openGunViewButton;
    host::Ref<host::Image> bgImage;
    host::Ref<host::ListView> scroller;

    // Shows the option; in the measuring pass also stores its row height in it.
    void SetData(MessageData& option, bool isCalculateLayout);
    void OnClick();

    const MessageData& Data() const { return _messageData; }

protected:
    void Start() override;

private:
    MessageData _messageData;
    bool _hasOption = false;
    std::string _optionLanguage;
    host::Ref<host::Text> _nameLocalize;
};

} // namespace prankcall
