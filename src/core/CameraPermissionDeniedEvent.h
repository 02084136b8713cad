#pragma once

#include <string>

namespace prankcall {

// Broker record: the native side refused the camera permission.
struct CameraPermissionDeniedEvent {
    // The native side's text, unchanged; "ShowAlert" asks for the alert.
    std::string Instruction;
};

} // namespace prankcall
