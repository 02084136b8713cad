#pragma once

namespace host {

class Engine;

// The size of the device's screen in pixels.
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);

private:
    friend class Engine;
    static void Reset();
};

} // namespace host
