#pragma once

#include "host/engine/Component.h"

namespace prankcall {

// A marker placed in scenes; it has no behaviour.
class Abs : public host::Component { };

} // namespace prankcall
