/*
 * Keeps the process-wide list of cameras and starts or stops captures by device name, recording
 * both on the trace. The list is consulted only when a capture starts, so replacing it later does
 * not end one that is running. A process-state reset empties the list.
 */
#include "host/media/WebCam.h"

#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"

#include <algorithm>
#include <stdexcept>

namespace host {

namespace {

std::vector<CameraDevice>& DeviceList()
{
    static std::vector<CameraDevice> devices;
    return devices;
}

const ResetRegistration reset { [] { DeviceList().clear(); } };

} // namespace

const std::vector<CameraDevice>& CameraDevices::Devices()
{
    return DeviceList();
}

void CameraDevices::SetDevices(std::vector<CameraDevice> devices)
{
    DeviceList() = std::move(devices);
}

bool CameraDevices::Contains(const std::string& name)
{
    const auto& devices = DeviceList();
    return std::any_of(
        devices.begin(), devices.end(), [&name](const CameraDevice& device) { return device.name == name; });
}

WebCamTexture::WebCamTexture(std::string name, int requestedWidth, int requestedHeight, int requestedFps)
    : deviceName(std::move(name))
    , _width(requestedWidth)
    , _height(requestedHeight)
    , _fps(requestedFps)
{
}

// The capture ends with its texture, as the device's camera is let go.
WebCamTexture::~WebCamTexture()
{
    Stop();
}

void WebCamTexture::Play()
{
    if (_playing) {
        return;
    }
    // Checked before any state changes, so a failed start leaves the texture stopped and Play can
    // be tried again.
    if (!CameraDevices::Contains(deviceName)) {
        throw std::runtime_error("Could not start the camera: no device named '" + deviceName + "'");
    }
    _playing = true;
    // The public deviceName may change during a capture; this copy lets the stop entry name the
    // device that was started.
    _playingDevice = deviceName;
    Trace::Add("camera",
        "start " + deviceName + " " + std::to_string(_width) + "x" + std::to_string(_height) + "@"
            + std::to_string(_fps));
}

void WebCamTexture::Stop()
{
    if (!_playing) {
        return;
    }
    _playing = false;
    Trace::Add("camera", "stop " + _playingDevice);
}

} // namespace host
