#pragma once

#include "host/ui/Color.h"

namespace prankcall {

// An effect whose colour can be set as a whole.
class IColorController {
public:
    virtual ~IColorController() = default;
    virtual void SetColor(host::Color color) = 0;
};

} // namespace prankcall
