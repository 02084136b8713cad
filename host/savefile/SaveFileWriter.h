#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace host {

// The background writer of the save files: one thread that makes each
// record's text and writes the whole file, one file at a time, through
// WriteFileAtomically. A file saved again before its previous copy was
// written keeps only the latest copy, so the file still ends holding the last
// save. A failed write is logged as a warning and dropped; a write whose
// only failure was the folder's sync after the rename is logged as such. Files are named by
// their full path.
class SaveFileWriter {
public:
    SaveFileWriter();
    // Writes every queued copy, then stops the thread.
    ~SaveFileWriter();

    SaveFileWriter(const SaveFileWriter&) = delete;
    SaveFileWriter& operator=(const SaveFileWriter&) = delete;

    // Makes the text to write from the copy of the record it holds; called on
    // the writer thread.
    using Serialiser = std::function<std::string()>;

    void Enqueue(std::string file, Serialiser serialise);

    // Return once every copy enqueued before the call (of every file, or of
    // one file) has been written or has failed. Never call from the writer
    // thread.
    void Drain();
    void Drain(const std::string& file);

private:
    struct Pending {
        Serialiser serialise;
        // The oldest save this copy stands for: a drain issued after it must
        // wait for this copy even when later saves replaced it.
        std::uint64_t firstSequence = 0;
    };
    struct InFlight {
        std::string file;
        std::uint64_t firstSequence = 0;
    };

    void Run();
    // The oldest save not yet written, of every file or of one file.
    std::uint64_t OldestUnwritten(const std::string* file) const;
    void WaitUntilWritten(const std::string* file);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _written;
    std::map<std::string, Pending, std::less<>> _pending;
    // Files with a pending copy, in the order of their first unwritten save.
    std::deque<std::string> _order;
    std::optional<InFlight> _inFlight;
    std::uint64_t _nextSequence = 1;
    bool _stopping = false;
    std::thread _thread;
};

} // namespace host
