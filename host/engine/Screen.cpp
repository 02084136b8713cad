/*
 * Holds one process-wide screen size, 1080 by 2400 until SetSize replaces it and again after
 * Reset.
 */
#include "host/engine/Screen.h"

#include <stdexcept>

namespace host {

namespace {

constexpr int DefaultWidth = 1080;
constexpr int DefaultHeight = 2400;

struct ScreenState {
    int width = DefaultWidth;
    int height = DefaultHeight;
};

ScreenState& State()
{
    static ScreenState state;
    return state;
}

} // namespace

int Screen::Width()
{
    return State().width;
}

int Screen::Height()
{
    return State().height;
}

void Screen::SetSize(int width, int height)
{
    // Both values are checked before either is stored, so a rejected call leaves the old size
    // whole.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("screen size must be positive");
    }
    State().width = width;
    State().height = height;
}

void Screen::Reset()
{
    State() = ScreenState {};
}

} // namespace host
