#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

#include <array>
#include <string>

namespace host {
class Image;
class Text;
class UIPopup;
} // namespace host

namespace prankcall {

struct SoundConfig;

// A popup whose first button shows the reload interstitial and closes it;
// while it is up it shows the rectangle ad when remote configuration asks for
// the reload ad.
class ReloadPopup : public host::Component {
public:
    // Editor values.
    host::Ref<host::Text> _titleLocalize;
    host::Ref<host::Text> _messageLocalize;
    host::Ref<host::Text> _buttonLocalize;
    host::Ref<host::Image> imageItem;

    // Title, message and button terms, in that order.
    void SetKeyTerm(const std::array<std::string, 3>& keys);
    // The popup shows no character picture.
    void SetGunVisual(const SoundConfig& config);

    void ActionOnShow();
    void ActionOnHide();

protected:
    void Start() override;

private:
    host::Ref<host::UIPopup> refPopup;
};

} // namespace prankcall
