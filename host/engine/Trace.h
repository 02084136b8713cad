#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct TraceEntry {
    std::string kind; // "screen", "popup", "sound", "bridge", "analytics", "save", "url", "log", ...
    std::string text;
};

// What a user of the app would observe, in order. Recorded by the host's
// modules; the runner prints it and tests read it. Safe from any thread.
class Trace {
public:
    static void Add(std::string_view kind, std::string_view text);
    static std::vector<TraceEntry> Entries();
    static void Clear();
    // Whether Entries keeps what is added (the default, which a process reset
    // restores). A long run that reads the trace through listeners keeps
    // nothing, so its memory does not grow with its length.
    static void KeepEntries(bool keep);
    // Returns an id for RemoveListener; listeners run on the recording thread.
    static int AddListener(std::function<void(const TraceEntry&)> listener);
    static void RemoveListener(int id);
};

} // namespace host
