#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The host's log. Every line is handed to the listeners and, unless told
// otherwise, kept in memory (tests read it); safe to call from any thread.
class Log {
public:
    using Listener = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static std::vector<LogLine> Lines();
    static void Clear();
    // Lines at the given level, or containing the given text.
    static std::size_t Count(LogLevel level);
    static bool Contains(std::string_view text);

    // Echo every line to standard error as it is written (the runner's choice).
    static void SetEcho(bool echo);
    // Whether Lines keeps what is written (the default, which a process reset
    // restores). A long run that reads the log through listeners keeps
    // nothing, so its memory does not grow with its length.
    static void KeepLines(bool keep);

    // Returns an id for RemoveListener. Listeners run on the writing thread,
    // outside the log's lock.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

const char* ToString(LogLevel level);

} // namespace host
