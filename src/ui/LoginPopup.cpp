/*
 * Gives the two login fields their content kind and placeholder text at start, stopping with an
 * exception at the first field that is missing.
 */
#include "src/ui/LoginPopup.h"

#include "host/ui/Text.h"

#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

void SetUp(const host::Ref<TextInputField>& field, const char* name, ContentType type, const char* placeholder)
{
    TextInputField* input = field.Get();
    if (input == nullptr) {
        throw std::logic_error(std::string("LoginPopup has no ") + name);
    }
    input->contentType = type;
    // The label is optional: without one the content kind is still set and the text is dropped.
    if (host::Text* label = input->placeholder.Get()) {
        label->SetText(placeholder);
    }
}

} // namespace

void LoginPopup::InitUi()
{
    SetUp(usernameTextField, "usernameTextField", ContentType::EmailAddress, "Enter username or email");
    SetUp(passwordTextField, "passwordTextField", ContentType::Password, "Enter Password");
}

} // namespace prankcall
