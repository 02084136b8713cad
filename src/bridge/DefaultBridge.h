#pragma once

#include "src/bridge/IZelvoBridge.h"

#include <memory>

namespace prankcall {

// The bridge used when the composition chooses none: the Android bridge, or,
// in a build without JNI, the editor's stub.
std::unique_ptr<IZelvoBridge> MakeDefaultBridge();

} // namespace prankcall
