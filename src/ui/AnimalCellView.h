#pragma once

#include "host/engine/Component.h"

namespace prankcall {

// A list cell placed in scenes; it has no behaviour.
class AnimalCellView : public host::Component { };

} // namespace prankcall
