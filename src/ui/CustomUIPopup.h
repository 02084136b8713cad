#pragma once

#include "host/ui/UIPopup.h"

namespace prankcall {

// The framework's popup under the app's own name; its show is the popup's show.
class CustomUIPopup : public host::UIPopup { };

} // namespace prankcall
