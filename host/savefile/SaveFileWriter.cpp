/*
 * Takes saves from the calling threads and writes them on one background thread. Enqueue keeps one
 * pending copy per path and queues the path in _order; Run takes paths from the front and does the
 * slow work without holding the mutex. Saves are numbered, and a drain waits until the oldest
 * unwritten number is above the last one issued before the drain began.
 */
#include "host/savefile/SaveFileWriter.h"

#include "host/engine/Log.h"
#include "host/savefile/AtomicFile.h"

#include <exception>
#include <filesystem>
#include <limits>
#include <utility>

namespace host {

SaveFileWriter::SaveFileWriter()
    : _thread([this] { Run(); })
{
}

SaveFileWriter::~SaveFileWriter()
{
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex, so that Run cannot test its condition, miss the change and then
        // sleep through the notify.
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void SaveFileWriter::Enqueue(std::string file, Serialiser serialise)
{
    Serialiser superseded;
    {
        std::lock_guard lock(_mutex);
        const std::uint64_t sequence = _nextSequence++;
        auto it = _pending.find(file);
        // A path already queued keeps its place and its firstSequence. With saves A, B, A numbered
        // 1, 2, 3, the entry of A still reads 1 and is written first, with the content of save 3.
        if (it == _pending.end()) {
            _order.push_back(file);
            it = _pending.emplace(std::move(file), Pending {}).first;
            it->second.firstSequence = sequence;
        }
        superseded = std::exchange(it->second.serialise, std::move(serialise));
    }
    _wake.notify_one();
    // The superseded copy of the record is destroyed here, outside the lock.
}

void SaveFileWriter::Drain()
{
    WaitUntilWritten(nullptr);
}

void SaveFileWriter::Drain(const std::string& file)
{
    WaitUntilWritten(&file);
}

std::uint64_t SaveFileWriter::OldestUnwritten(const std::string* file) const
{
    // With nothing unwritten this maximum stays, and the wait ends at once.
    std::uint64_t oldest = std::numeric_limits<std::uint64_t>::max();
    if (_inFlight && (file == nullptr || _inFlight->file == *file)) {
        oldest = _inFlight->firstSequence;
    }
    if (file == nullptr) {
        for (const auto& [path, pending] : _pending) {
            oldest = std::min(oldest, pending.firstSequence);
        }
    } else if (const auto it = _pending.find(*file); it != _pending.end()) {
        oldest = std::min(oldest, it->second.firstSequence);
    }
    return oldest;
}

void SaveFileWriter::WaitUntilWritten(const std::string* file)
{
    std::unique_lock lock(_mutex);
    const std::uint64_t issued = _nextSequence - 1;
    _written.wait(lock, [&] { return OldestUnwritten(file) > issued; });
}

void SaveFileWriter::Run()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_order.empty(); });
        if (_order.empty()) {
            return;
        }
        std::string file = std::move(_order.front());
        _order.pop_front();
        // The save leaves _pending and enters _inFlight under one hold of the mutex, so a drain
        // finds it in one or the other.
        auto node = _pending.extract(file);
        _inFlight = InFlight { file, node.mapped().firstSequence };
        Serialiser serialise = std::move(node.mapped().serialise);

        lock.unlock();
        const auto describe = [&file] {
            return "Save file \"" + std::filesystem::path(file).filename().string() + "\" (" + file + ")";
        };
        try {
            WriteFileAtomically(file, serialise());
        } catch (const FolderSyncError& error) {
            Log::Warning(
                describe() + " holds the new content, but whether it survives a power cut is unknown: " + error.what());
        } catch (const std::exception& error) {
            Log::Warning(describe() + " was not written: " + error.what());
        }
        // Destroys the record's copy before the mutex is taken again.
        serialise = nullptr;
        lock.lock();

        _inFlight.reset();
        _written.notify_all();
    }
}

} // namespace host
