#pragma once

#include <string>

namespace host {

// Haptic patterns of the device, recorded on the trace.
class Haptics {
public:
    enum class Preset {
        Selection,
        Success,
        Warning,
        Failure,
        LightImpact,
        MediumImpact,
        HeavyImpact,
        RigidImpact,
        SoftImpact
    };

    static void PlayPreset(Preset preset);
    static void PlayConstant(float amplitude, float frequency, float duration);
    static int PlayedCount();
};

const char* ToString(Haptics::Preset preset);

} // namespace host
