#pragma once

namespace prankcall {

// Broker records of the settings popup's three switches.
struct ToggleSoundEvent {
    bool IsOn = false;
};

struct ToggleFlashEvent {
    bool IsOn = false;
};

struct ToggleVibrateEvent {
    bool IsOn = false;
};

} // namespace prankcall
