#pragma once

#include "host/engine/Component.h"

namespace prankcall {

// Stretches its rectangle over its parent when it starts.
class AutoFitParent : public host::Component {
protected:
    void Start() override;
};

} // namespace prankcall
