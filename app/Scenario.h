#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace prankcall {

enum class CommandKind {
    Wait,
    WaitUntil,
    Frames,
    Tap,
    Back,
    Native,
    Deeplink,
    Remote,
    Answer,
    Restart,
    Clock,
    ExpectScreen,
    ExpectPopup,
    ExpectNoPopup,
    ExpectTrace,
    ExpectNoTrace,
    ExpectFile,
    ExpectText,
    ExpectActive,
    ExpectInactive,
    Scroll,
    ExpectRows,
    Dump,
};

// An item of a recycling list view, as `tap`, `expect text`, `expect active`
// and `expect inactive` address it: NAME/LIST[N] or NAME/LIST[N]/CHILD, with
// N the item's 0-based position in the list's data (in a grid, counted across
// the rows), LIST the list's object inside NAME and CHILD an object inside
// the item (none: the item itself).
struct ItemAddress {
    std::string name;
    std::string list;
    int index = 0;
    std::string child;
};

// Empty for a target without an item index; std::invalid_argument for a
// malformed one.
std::optional<ItemAddress> ParseItemAddress(const std::string& target);

// How long `wait until` runs the app without a limit of its own, in seconds.
inline constexpr double DefaultWaitUntilSeconds = 60;

struct ScenarioCommand {
    int line = 0;
    CommandKind kind = CommandKind::Wait;
    // The command's words after its name; the last one takes the rest of the
    // line where the command's last argument is free text.
    std::vector<std::string> args;
    double number = 0; // seconds, frames, hours, an item or a row count, where the command has one
    bool hasNumber = false; // `wait until TEXT SECONDS`
    bool relative = false; // `clock +HOURS`
};

// A malformed scenario line: found before anything runs.
class ScenarioSyntaxError : public std::runtime_error {
public:
    ScenarioSyntaxError(const std::string& scenario, int line, const std::string& message)
        : std::runtime_error(scenario + ":" + std::to_string(line) + ": " + message)
        , _line(line)
    {
    }
    int Line() const { return _line; }

private:
    int _line;
};

// A scenario file: one command per line; '#' at the start of a line or after
// a blank starts a comment, and `\#` stands for a '#' that does not.
class Scenario {
public:
    static Scenario Parse(std::string_view text, std::string name);
    static Scenario Load(const std::filesystem::path& file);
    // Reads a scenario to the end of `in`, at most ScenarioLimits::MaxScenarioBytes;
    // `what` names it in the errors ("scenario FILE").
    static Scenario Read(std::istream& in, std::string name, const std::string& what);

    const std::string& Name() const { return _name; }
    const std::vector<ScenarioCommand>& Commands() const { return _commands; }
    // True for the commands that run frames or end the app (what the settings
    // before the first of them must come before).
    static bool RunsFrames(CommandKind kind);

private:
    std::string _name;
    std::vector<ScenarioCommand> _commands;
};

// Parses "YYYY-MM-DDTHH:MM" into its fields; false when malformed.
struct LocalDateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
};
bool ParseLocalDateTime(std::string_view text, LocalDateTime& out);

} // namespace prankcall
