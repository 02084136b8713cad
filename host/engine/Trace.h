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
//
// Each entry is made once and kept in one place: by the trace itself
// (Entries), or, while a store is set, by the store alone.
class Trace {
public:
    using Listener = std::function<void(const TraceEntry&)>;
    using Store = std::function<void(TraceEntry&&)>;

    static void Add(std::string_view kind, std::string_view text);
    // The same with an entry already made, which is kept as it is.
    static void Add(TraceEntry entry);
    // The entries the trace kept itself: none while a store is set.
    static std::vector<TraceEntry> Entries();
    static void Clear();
    // Hands every entry from now on to `store`, after the listeners saw it,
    // instead of keeping it; an empty store (the default, which a process
    // reset restores) has the trace keep them again. The store is called
    // under the trace's lock, one entry at a time in the order they are
    // kept, so it must not add to the trace; once SetStore returns, the
    // store it replaced is no longer called.
    static void SetStore(Store store);
    // Returns an id for RemoveListener; listeners run on the recording
    // thread, before the entry is kept.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

} // namespace host
