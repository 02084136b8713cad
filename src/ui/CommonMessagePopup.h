#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "src/bridge/AdsHelper.h"

#include <string>

namespace host {
class Text;
}

namespace prankcall {

// A message popup with a localised title and text. It has no buttons of its
// own; the template decides how it closes.
class CommonMessagePopup : public host::Component {
public:
    // Editor values.
    host::Ref<host::Text> _titleLocalize;
    host::Ref<host::Text> _messageLocalize;

    void SetTitleTermKey(const std::string& key);
    void SetMessageTermKey(const std::string& key);

    // Fetches the named message popup, gives it both terms and pushes it with
    // KeepCurrent: what the ads facade asks for when no rewarded video is
    // ready. A name missing from the catalogue shows nothing (the catalogue
    // logs its warning).
    static void ShowMessagePopup(const AdsHelper::MessagePopupRequest& request);
};

} // namespace prankcall
