#include "host/notifications/TimeZone.h"

#include "host/notifications/ZoneFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace host {

namespace {

constexpr std::string_view kZoneDirectory = "/usr/share/zoneinfo";
constexpr std::string_view kSystemZone = "/etc/localtime";

bool IsNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+'
        || c == '-' || c == '.';
}

// A name comes from outside (the command line, TZ): it must stay inside the
// zone directory and name each zone one way only.
bool IsZoneName(std::string_view name)
{
    if (name.find("..") != std::string_view::npos) {
        return false;
    }
    while (true) {
        const std::size_t slash = name.find('/');
        const std::string_view component = name.substr(0, slash);
        if (component.empty() || component == "."
            || !std::all_of(component.begin(), component.end(), IsNameCharacter)) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        name.remove_prefix(slash + 1);
    }
}

std::shared_ptr<const ZoneFile> Load(const std::filesystem::path& path)
{
    std::optional<ZoneFile> zone = ZoneFile::Read(path);
    return zone ? std::make_shared<const ZoneFile>(std::move(*zone)) : nullptr;
}

// The zone of that name in the system's tz database, or null.
std::shared_ptr<const ZoneFile> FindZone(std::string_view name)
{
    if (!IsZoneName(name)) {
        return nullptr;
    }
    return Load(std::filesystem::path(kZoneDirectory) / name);
}

// The device's own zone: the one TZ names, as the C library would take it,
// else the system's configured zone, else UTC.
std::shared_ptr<const ZoneFile> DeviceZone()
{
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
        std::string_view name(tz);
        if (name.front() == ':') {
            name.remove_prefix(1);
        }
        if (std::shared_ptr<const ZoneFile> zone = FindZone(name)) {
            return zone;
        }
    }
    if (std::shared_ptr<const ZoneFile> zone = Load(kSystemZone)) {
        return zone;
    }
    return std::make_shared<const ZoneFile>(ZoneFile::Utc());
}

} // namespace

TimeZone::TimeZone()
    : _zone(DeviceZone())
{
}

TimeZone::TimeZone(std::string name)
    : _name(std::move(name))
    , _zone(_name.empty() ? DeviceZone() : FindZone(_name))
{
    if (_zone == nullptr) {
        throw std::invalid_argument("Unknown time zone \"" + _name + "\": not in the system's tz database");
    }
}

std::chrono::seconds TimeZone::OffsetAt(Instant instant) const
{
    return _zone->OffsetAt(std::chrono::floor<std::chrono::seconds>(instant));
}

LocalTime TimeZone::ToLocal(Instant instant) const
{
    return LocalTime { instant.time_since_epoch() + OffsetAt(instant) };
}

Instant TimeZone::ToInstant(LocalTime time) const
{
    // The offsets a day before and a day after bound the ones that can apply,
    // assuming no zone changes its offset twice within two days.
    const Instant asIfUtc { time.time_since_epoch() };
    const std::chrono::seconds before = OffsetAt(asIfUtc - std::chrono::days { 1 });
    const std::chrono::seconds after = OffsetAt(asIfUtc + std::chrono::days { 1 });
    std::optional<Instant> earliest;
    for (const std::chrono::seconds offset : { before, after }) {
        const Instant candidate = asIfUtc - offset;
        if (OffsetAt(candidate) == offset && (!earliest || candidate < *earliest)) {
            earliest = candidate;
        }
    }
    return earliest ? *earliest : asIfUtc - before;
}

} // namespace host
