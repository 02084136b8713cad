#pragma once

#include "host/ui/Color.h"

namespace prankcall {

// The log facade colours its lines in the host's colours.
using host::Color;
using host::Color32;
using host::ToByteChannel;
using host::ToColor32;

} // namespace prankcall
