#include "host/savefile/AtomicFile.h"

#include "host/engine/Log.h"
#include "host/savefile/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what)
{
    throw std::system_error(error, std::generic_category(), what);
}

// Owns a file descriptor so that every early exit closes it.
class Descriptor {
public:
    Descriptor(FileSystem& calls, int fd)
        : _calls(calls)
        , _fd(fd)
    {
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (_fd >= 0) {
            _calls.Close(_fd);
        }
    }

    int Get() const { return _fd; }

    // Closing can report a deferred write error, so the caller must see it.
    int Close()
    {
        const int result = _calls.Close(_fd);
        _fd = -1;
        return result;
    }

private:
    FileSystem& _calls;
    int _fd;
};

void WriteAll(FileSystem& calls, int fd, std::string_view text, const std::filesystem::path& temporary)
{
    while (!text.empty()) {
        const ssize_t written = calls.Write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno(errno, "write " + temporary.string());
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void SyncFolder(FileSystem& calls, const std::filesystem::path& folder)
{
    Descriptor dir(calls, calls.Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (dir.Get() < 0) {
        throw FolderSyncError(errno, std::generic_category(), "open folder " + folder.string());
    }
    // Some file systems cannot sync a folder at all; the rename is then as
    // durable as they make it.
    if (calls.Fsync(dir.Get()) != 0 && errno != EINVAL) {
        throw FolderSyncError(errno, std::generic_category(), "sync folder " + folder.string());
    }
}

// Only a regular file (or a link to one) is replaced: a pipe, a device, a
// folder or a link to nothing in its place is left as it is.
void RefuseToReplace(FileSystem& calls, const std::filesystem::path& file)
{
    struct stat status { };
    if (calls.Stat(file, status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            throw std::runtime_error(
                file.string() + " is " + KindOfFile(status.st_mode) + ", not a regular file, and is left as it is");
        }
    } else if (errno == ENOENT && calls.LinkStat(file, status) == 0) {
        throw std::runtime_error(file.string() + " is a symbolic link to nothing, and is left as it is");
    }
}

std::string Reason(int error)
{
    return std::generic_category().message(error);
}

} // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& file)
{
    static std::atomic<unsigned long long> writes { 0 };
    std::filesystem::path temporary = file;
    temporary += "." + std::to_string(::getpid()) + "." + std::to_string(++writes);
    temporary += kTemporarySuffix;
    return temporary;
}

void WriteFileAtomically(const std::filesystem::path& file, std::string_view text)
{
    const std::shared_ptr<FileSystem> calls = FileSystem::Current();
    const std::filesystem::path temporary = TemporaryPathFor(file);
    try {
        // O_EXCL: a name that is somehow taken is never written through.
        Descriptor out(*calls, calls->Open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (out.Get() < 0) {
            ThrowErrno(errno, "create " + temporary.string());
        }
        WriteAll(*calls, out.Get(), text, temporary);
        if (calls->Fsync(out.Get()) != 0) {
            ThrowErrno(errno, "sync " + temporary.string());
        }
        if (out.Close() != 0) {
            ThrowErrno(errno, "close " + temporary.string());
        }
        RefuseToReplace(*calls, file);
        if (calls->Rename(temporary, file) != 0) {
            ThrowErrno(errno, "rename " + temporary.string() + " to " + file.string());
        }
    } catch (...) {
        calls->Unlink(temporary);
        throw;
    }
    SyncFolder(*calls, file.parent_path());
}

int RemoveTemporaryFiles(const std::filesystem::path& folder)
{
    const std::shared_ptr<FileSystem> calls = FileSystem::Current();
    std::vector<std::string> names;
    if (calls->List(folder, names) != 0) {
        Log::Warning("The data folder " + folder.string() + " cannot be listed (" + Reason(errno)
            + "); temporary save files in it are left as they are");
        return 0;
    }
    // In name order, so that the log reads the same on every run.
    std::sort(names.begin(), names.end());
    int removed = 0;
    for (const std::string& name : names) {
        if (name.size() <= kTemporarySuffix.size() || !name.ends_with(kTemporarySuffix)) {
            continue;
        }
        const std::string path = (folder / name).string();
        // Not following links: a link is no leftover of ours, and a loop of
        // links cannot be followed anyway.
        struct stat status { };
        if (calls->LinkStat(path, status) != 0) {
            Log::Warning("Temporary save file " + path + " cannot be inspected (" + Reason(errno) + "); skipped");
            continue;
        }
        if (!S_ISREG(status.st_mode)) {
            continue;
        }
        if (calls->Unlink(path) != 0) {
            Log::Warning("Temporary save file " + path + " cannot be removed (" + Reason(errno) + "); skipped");
            continue;
        }
        ++removed;
    }
    return removed;
}

} // namespace host
