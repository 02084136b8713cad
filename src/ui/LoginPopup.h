#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

namespace host {
class Text;
}

namespace prankcall {

// What kind of text a field takes.
enum class ContentType {
    Standard,
    EmailAddress,
    Password,
};

// A text field as far as the login popup needs it: the kind of content and
// an optional placeholder label.
class TextInputField : public host::Component {
public:
    ContentType contentType = ContentType::Standard;
    host::Ref<host::Text> placeholder;
};

// A login form set up when it starts; nothing reads the fields.
class LoginPopup : public host::Component {
public:
    // Editor values.
    host::Ref<TextInputField> usernameTextField;
    host::Ref<TextInputField> passwordTextField;

    void InitUi();

protected:
    void Start() override { InitUi(); }
};

} // namespace prankcall
