#pragma once

#include "host/ui/Selectable.h"

namespace host {

// A push button: a tap runs its pointer-up actions, then its click actions.
class Button : public Selectable {
public:
    UIEvent<> onClick;

protected:
    void OnClicked() override { onClick.Invoke(); }
};

} // namespace host
