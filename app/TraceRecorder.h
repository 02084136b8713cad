#pragma once

#include "host/engine/Trace.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace prankcall {

// Keeps the trace of a run, across app restarts, and feeds the host trace
// with what the host modules do not record themselves: the host log,
// save-file writes and URL openings. While attached it is the host trace's
// store, the one place each entry is kept (one recorder at a time). A
// process reset drops the store and the listeners; Attach puts them back.
// Entries may arrive from any thread.
//
// Entries are numbered from 0 in the order they arrive. The recorder keeps
// them until told to forget the older ones, so that a long run's memory
// need not grow with its length.
class TraceRecorder {
public:
    // The kept entries from some number on.
    struct Span {
        std::size_t first = 0; // the number of entries.front()
        std::vector<host::TraceEntry> entries;
    };

    TraceRecorder() = default;
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // Starts listening; after a process reset, listens again.
    void Attach();
    // Stops listening, while the listeners it attached last are still there.
    void Detach();

    // Forgets the entries kept so far; numbering starts again at 0.
    void Clear();
    // Drops the entries numbered below `number`.
    void Forget(std::size_t number);

    // With holding on, entries that arrive on another thread than the one
    // that attached (the hub's worker marking a character used and saving)
    // are held apart until FlushOtherThreads appends them, so that where they
    // land in the trace does not depend on how the threads ran. Off at first.
    void HoldOtherThreads(bool hold);
    void FlushOtherThreads()
    {
        // Called every frame: with nothing held it costs one load.
        if (_otherThreadsHeld.load(std::memory_order_acquire)) {
            FlushHeld();
        }
    }

    // Every kept entry.
    std::vector<host::TraceEntry> Entries() const;
    // The kept entries numbered `first` or more.
    Span SpanFrom(std::size_t first) const;
    std::vector<host::TraceEntry> EntriesFrom(std::size_t first) const { return SpanFrom(first).entries; }
    // Calls `visit` on each kept entry numbered `first` or more, in order,
    // without copying them, and returns the number after the last one
    // visited. Entries are forgotten only on the thread that calls this, and
    // those arriving meanwhile join the end, where a deque leaves the others
    // in place: the entries are read outside the lock.
    std::size_t VisitFrom(std::size_t first, const std::function<void(const host::TraceEntry&)>& visit);
    // Entries recorded so far, kept or not: the number the next one gets.
    std::size_t Count() const;

    // "kind text": what `expect trace` searches and what the text form prints.
    static std::string Line(const host::TraceEntry& entry);
    // One JSON object: "kind" and "text", and for analytics events, save-file
    // writes and log lines also their parts ("event" with "params", "file"
    // with "json", "level" with "message").
    static std::string JsonLine(const host::TraceEntry& entry);

private:
    void Add(host::TraceEntry&& entry);
    void FlushHeld();

    mutable std::mutex _mutex;
    std::deque<host::TraceEntry> _entries;
    std::size_t _first = 0; // the number of _entries.front()
    // The entries VisitFrom reads, kept for the next call.
    std::vector<const host::TraceEntry*> _visiting;
    std::vector<host::TraceEntry> _otherThreads;
    // Whether _otherThreads holds anything, readable without the lock, so
    // that the flush of a frame with nothing held costs one load.
    std::atomic<bool> _otherThreadsHeld = false;
    // The number the next entry gets, readable without the lock.
    std::atomic<std::size_t> _count = 0;
    std::thread::id _thread;
    bool _holdOtherThreads = false;
    bool _attached = false;
    int _logListener = 0;
    int _saveListener = 0;
    int _urlListener = 0;
};

} // namespace prankcall
