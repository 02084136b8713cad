#pragma once

#include <string>
#include <vector>

namespace host {

// One camera of the device.
struct CameraDevice {
    std::string name;
    bool isFrontFacing = false;
};

// The device's cameras; none by default, and after a process reset.
class CameraDevices {
public:
    static const std::vector<CameraDevice>& Devices();
    static void SetDevices(std::vector<CameraDevice> devices);
    static bool Contains(const std::string& name);
};

// A live capture from one camera at a requested size and frame rate. The
// picture is data: the texture's key names the device.
class WebCamTexture {
public:
    WebCamTexture(std::string deviceName, int requestedWidth, int requestedHeight, int requestedFps);
    ~WebCamTexture();
    WebCamTexture(const WebCamTexture&) = delete;
    WebCamTexture& operator=(const WebCamTexture&) = delete;

    std::string deviceName;
    int RequestedWidth() const { return _width; }
    int RequestedHeight() const { return _height; }
    int RequestedFps() const { return _fps; }

    // std::runtime_error when the device has no camera of that name.
    void Play();
    // Ignored while stopped.
    void Stop();
    bool IsPlaying() const { return _playing; }
    // What a raw image names to show this capture.
    std::string Key() const { return "camera:" + deviceName; }

private:
    int _width;
    int _height;
    int _fps;
    bool _playing = false;
    std::string _playingDevice;
};

} // namespace host
