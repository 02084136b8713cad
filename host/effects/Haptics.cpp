#include "host/effects/Haptics.h"

#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"

#include <cstdio>

namespace host {

namespace {

int played = 0;
const ResetRegistration reset { [] { played = 0; } };

} // namespace

const char* ToString(Haptics::Preset preset)
{
    switch (preset) {
    case Haptics::Preset::Selection:
        return "Selection";
    case Haptics::Preset::Success:
        return "Success";
    case Haptics::Preset::Warning:
        return "Warning";
    case Haptics::Preset::Failure:
        return "Failure";
    case Haptics::Preset::LightImpact:
        return "LightImpact";
    case Haptics::Preset::MediumImpact:
        return "MediumImpact";
    case Haptics::Preset::HeavyImpact:
        return "HeavyImpact";
    case Haptics::Preset::RigidImpact:
        return "RigidImpact";
    case Haptics::Preset::SoftImpact:
        return "SoftImpact";
    }
    return "?";
}

void Haptics::PlayPreset(Preset preset)
{
    ++played;
    Trace::Add("haptic", std::string("preset ") + ToString(preset));
}

void Haptics::PlayConstant(float amplitude, float frequency, float duration)
{
    ++played;
    char text[96];
    std::snprintf(
        text, sizeof text, "constant amplitude %.2f frequency %.2f duration %.2f", amplitude, frequency, duration);
    Trace::Add("haptic", text);
}

int Haptics::PlayedCount()
{
    return played;
}

} // namespace host
