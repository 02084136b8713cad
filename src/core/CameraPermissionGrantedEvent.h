#pragma once

namespace prankcall {

// Broker record: the native side granted the camera permission.
struct CameraPermissionGrantedEvent { };

} // namespace prankcall
