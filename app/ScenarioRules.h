#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace prankcall {

// What the runner can honour, and how its messages quote a scenario's text.
// Every command that takes a value checks it here, so a run stays bounded in
// time and memory and every refusal reads the same.
struct ScenarioLimits {
    // App time of one `wait`: about 116 days; a run's memory does not grow
    // with app time, so this bounds only how long a line may take.
    static constexpr double MaxWaitSeconds = 1e7;
    // Frames of one `frames`: the same app time at 60 frames per second.
    static constexpr std::int64_t MaxFrames = 600'000'000;
    // The device clock's years: what its tick count and the saved records hold.
    static constexpr int MinYear = 1;
    static constexpr int MaxYear = 9999;
    // Hours of one `clock +HOURS`: no move within the clock's years is longer.
    static constexpr double MaxClockMoveHours = 9999.0 * 366 * 24;
    // Bytes of a scenario file.
    static constexpr std::uintmax_t MaxScenarioBytes = 1 << 20;
    // Characters of a scenario's text that an error message quotes.
    static constexpr std::size_t QuotedChars = 200;
    // Trace lines that `expect trace` and `expect no trace` look back on: the
    // lines since the previous match, at most this many of the latest.
    static constexpr std::size_t TraceWindow = 4096;
    // Levels below the dumped object that `dump` shows, and its lines.
    static constexpr int DumpDepth = 5;
    static constexpr std::size_t DumpLines = 300;
    // Children that a failed lookup lists.
    static constexpr std::size_t ChildrenListed = 20;

    // The limits as `--help` lists them.
    static std::string Help();
};

// A number as scenario commands write it: decimal or exponent form, an
// optional leading '+', finite.
bool ParseScenarioNumber(std::string_view text, double& value);

// Seconds of app time for `wait` and the commands that wait like it: a
// number from 0 to ScenarioLimits::MaxWaitSeconds. Empty when it is one,
// else what is wrong with it, for the command's own message.
std::string CheckSeconds(std::string_view text, double& seconds);

// The names, comma-separated, the ones nearest to `word` first (by edit
// distance, then in their given order): what a message offers for a word it
// does not know.
std::string NearestFirst(std::string_view word, const std::vector<std::string_view>& names);

// The text as an error message quotes it: in single (or the given) quotes, at most
// ScenarioLimits::QuotedChars characters of it (then "..."), escaped as the
// text trace escapes.
std::string Quoted(std::string_view text, char quote = '\'');

// The same without quotes, for names that messages show as they are.
std::string Shown(std::string_view text);

// The text with what a terminal would act on made visible, reversibly: a
// backslash as "\\", newline, carriage return and tab as "\n", "\r", "\t",
// other control characters (C0, DEL and C1), the bidirectional embeddings,
// overrides and isolates (U+202A-U+202E, U+2066-U+2069), the line and
// paragraph separators (U+2028, U+2029) and every byte that is not part of
// valid UTF-8 as "\xHH", one per byte. Valid UTF-8 otherwise stays as it is.
std::string EscapedText(std::string_view text);

// The same, appended to `out`: the trace's lines are built in one buffer.
void AppendEscaped(std::string& out, std::string_view text);

// The bidirectional embeddings, overrides and isolates and the line and
// paragraph separators: a terminal would reorder or break a line on them.
bool ReordersText(char32_t code);

} // namespace prankcall
