#pragma once

#include "src/core/Color.h"

#include <map>
#include <string>

namespace prankcall {

// The kinds of log line the host knows.
enum class LogKind { Error, Assert, Warning, Info, Exception };

// Writes a line to the host's log, wrapped in a colour tag unless its colour is
// the default one.
class LogToConsole {
public:
    using ColorTable = std::map<Color, std::string, Color::ExactLess>;

    // Warnings go to the host's warning log, information lines to its
    // information log, every other kind to its error log.
    static void LogImpl(LogKind kind, std::string text, const Color& color);

    // The hex texts of the common colours, built on first use. A colour that
    // is not in it gives the same text, only computed each time.
    static const ColorTable& HexColorDict();

private:
    static ColorTable InitHexColorDict();
};

} // namespace prankcall
