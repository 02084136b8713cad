/*
 * Records haptic requests as trace entries and counts them; no device is driven here. Both play
 * methods raise the same counter, which the registered reset sets back to 0.
 */
#include "host/effects/Haptics.h"

#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"

#include <array>
#include <charconv>
#include <string>

namespace host {

namespace {

int played = 0;
const ResetRegistration reset { [] { played = 0; } };

// The value with two decimals, as printf's "%.2f" writes it, at a fraction of its cost.
void AppendFixed2(std::string& out, float value)
{
    // The widest float in fixed form: 39 digits, a sign, a point and two decimals.
    std::array<char, 48> digits {};
    // The longest text takes 39 + 1 + 1 + 2 = 43 of the 48 characters, so the result's error code
    // needs no check. No terminator is written, which is why the append goes by the end pointer.
    // For example, 0.5 gives 0.50.
    const auto written = std::to_chars(
        digits.data(), digits.data() + digits.size(), static_cast<double>(value), std::chars_format::fixed, 2);
    out.append(digits.data(), written.ptr);
}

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
    // Reached only by a value cast from outside the enumeration.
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
    std::string text;
    // Typical values fit without growing: three numbers like 0.50 make 40 + 12 = 52 characters.
    text.reserve(64);
    text += "constant amplitude ";
    AppendFixed2(text, amplitude);
    text += " frequency ";
    AppendFixed2(text, frequency);
    text += " duration ";
    AppendFixed2(text, duration);
    Trace::Add(TraceEntry { "haptic", std::move(text) });
}

int Haptics::PlayedCount()
{
    return played;
}

} // namespace host
