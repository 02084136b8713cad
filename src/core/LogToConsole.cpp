/*
 * Sends a log line to one of the host's three logs, after wrapping it in a colour tag if its
 * colour is not the default. The hex text comes from a table built once, or is computed when the
 * colour is not in it.
 */
#include "src/core/LogToConsole.h"

#include "host/engine/Log.h"
#include "src/core/DLog.h"
#include "src/core/LogHelper.h"

namespace prankcall {

void LogToConsole::LogImpl(LogKind kind, std::string text, const Color& color)
{
    // Default-coloured lines skip the table and go out without markup.
    if (!(color == DLog::DEFAULT_COLOR)) {
        const auto& table = HexColorDict();
        const auto found = table.find(color);
        // The table only saves work: its entries come from the same conversion as the fallback.
        const std::string hex
            = found != table.end() && !found->second.empty() ? found->second : LogHelper::ColorToHex(ToColor32(color));
        text = LogHelper::AddColorTag(text, hex);
    }
    switch (kind) {
    case LogKind::Warning:
        host::Log::Warning(text);
        break;
    case LogKind::Info:
        host::Log::Info(text);
        break;
    case LogKind::Error:
    case LogKind::Assert:
    case LogKind::Exception:
        host::Log::Error(text);
        break;
    }
}

const LogToConsole::ColorTable& LogToConsole::HexColorDict()
{
    // Initialised once even if several threads log first at the same moment; afterwards it is only
    // read.
    static const ColorTable table = InitHexColorDict();
    return table;
}

LogToConsole::ColorTable LogToConsole::InitHexColorDict()
{
    static constexpr Color colors[] = {
        { 1.0F, 0.0F, 0.0F, 1.0F }, // red
        { 1.0F, 0.92156863F, 0.015686275F, 1.0F }, // yellow
        { 0.0F, 1.0F, 0.0F, 1.0F }, // green
        { 0.0F, 0.0F, 1.0F, 1.0F }, // blue
        { 1.0F, 1.0F, 1.0F, 1.0F }, // white
        { 0.0F, 0.0F, 0.0F, 1.0F }, // black
        { 0.5F, 0.5F, 0.5F, 1.0F }, // grey
        { 0.5F, 0.5F, 0.5F, 1.0F }, // grey again: kept once
        { 0.0F, 1.0F, 1.0F, 1.0F }, // cyan
        { 1.0F, 0.0F, 1.0F, 1.0F }, // magenta
    };
    ColorTable table;
    for (const Color& color : colors) {
        // try_emplace leaves an existing key alone, so the ten colours give nine entries.
        table.try_emplace(color, LogHelper::ColorToHex(ToColor32(color)));
    }
    return table;
}

} // namespace prankcall
