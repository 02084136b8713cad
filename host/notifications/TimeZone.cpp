#include "host/notifications/TimeZone.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace host {

namespace {

std::filesystem::path ZoneDatabaseFolder()
{
    const char* folder = std::getenv("TZDIR");
    return folder != nullptr && *folder != '\0' ? std::filesystem::path(folder)
                                                : std::filesystem::path("/usr/share/zoneinfo");
}

// The name must stay inside the database folder and name a compiled zone
// file: the C library reads anything else as UTC without complaint.
bool IsZoneName(const std::string& name)
{
    const std::filesystem::path relative(name);
    if (name.empty() || name.front() == ':' || relative.is_absolute()) {
        return false;
    }
    for (const auto& part : relative) {
        if (part == "..") {
            return false;
        }
    }
    std::error_code error;
    const std::filesystem::path file = ZoneDatabaseFolder() / relative;
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    char magic[4] {};
    in.read(magic, sizeof magic);
    return in && magic[0] == 'T' && magic[1] == 'Z' && magic[2] == 'i' && magic[3] == 'f';
}

std::mutex& EnvironmentMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Points TZ at a zone for the life of the scope, then puts back what was there.
class ZoneScope {
public:
    explicit ZoneScope(const std::string& name)
        : _lock(EnvironmentMutex())
        , _active(!name.empty())
    {
        if (!_active) {
            return;
        }
        if (const char* previous = std::getenv("TZ"); previous != nullptr) {
            _previous = previous;
        }
        ::setenv("TZ", name.c_str(), 1);
        ::tzset();
    }

    ~ZoneScope()
    {
        if (!_active) {
            return;
        }
        if (_previous) {
            ::setenv("TZ", _previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::lock_guard<std::mutex> _lock;
    bool _active;
    std::optional<std::string> _previous;
};

} // namespace

TimeZone::TimeZone(std::string name)
    : _name(std::move(name))
{
    if (!_name.empty() && !IsZoneName(_name)) {
        throw std::invalid_argument(
            "Unknown time zone \"" + _name + "\": not in the tz database at " + ZoneDatabaseFolder().string());
    }
}

std::chrono::seconds TimeZone::OffsetAt(Instant instant) const
{
    const std::time_t seconds = std::chrono::floor<std::chrono::seconds>(instant).time_since_epoch().count();
    std::tm local {};
    bool converted = false;
    {
        const ZoneScope scope(_name);
        // localtime_r need not read TZ again by itself; the scope's tzset did.
        converted = ::localtime_r(&seconds, &local) != nullptr;
    }
    if (!converted) {
        throw std::runtime_error("Cannot convert " + std::to_string(seconds) + " to the local time of "
            + (_name.empty() ? std::string("the device's zone") : "\"" + _name + "\""));
    }
    return std::chrono::seconds { local.tm_gmtoff };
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
