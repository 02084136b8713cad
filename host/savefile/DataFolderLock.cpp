#include "host/savefile/DataFolderLock.h"

#include "host/engine/Log.h"
#include "host/savefile/FileSystem.h"

#include <cerrno>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

[[noreturn]] void RefuseLockFile(const std::filesystem::path& folder, const std::string& path, mode_t mode)
{
    throw LockFileNotRegularError("The data folder " + folder.string() + " cannot be used: its lock file " + path
        + " is " + KindOfFile(mode) + "; it must be a regular file (left as it is)");
}

} // namespace

std::optional<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder)
{
    const std::shared_ptr<FileSystem> calls = FileSystem::Current();
    const std::string path = (folder / kFileName).string();
    // Not following a link: the lock must be a file of the folder itself. Not
    // waiting either, for a pipe in its place.
    int fd = calls->Open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0 && errno == EACCES) {
        // A lock file that others made is locked as well when it can only be read.
        fd = calls->Open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0);
    }
    if (fd < 0) {
        const int error = errno;
        struct stat named { };
        if (calls->LinkStat(path, named) == 0 && !S_ISREG(named.st_mode)) {
            RefuseLockFile(folder, path, named.st_mode);
        }
        errno = error;
        Log::Warning("The data folder " + folder.string() + " cannot be locked: " + path + " cannot be opened ("
            + std::generic_category().message(errno) + ")");
        return std::nullopt;
    }
    DataFolderLock lock(fd);
    struct stat opened { };
    if (::fstat(fd, &opened) == 0 && !S_ISREG(opened.st_mode)) {
        RefuseLockFile(folder, path, opened.st_mode);
    }
    if (calls->Flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            throw DataFolderInUseError("data folder in use: " + folder.string()
                + " is locked by another run of the app (its lock file " + path + ")");
        }
        Log::Warning("The data folder " + folder.string() + " cannot be locked ("
            + std::generic_category().message(errno) + ")");
        return std::nullopt;
    }
    return lock;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1))
{
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept
{
    if (this != &other) {
        DataFolderLock old(std::move(*this));
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock()
{
    // Closing lets the lock go. No LOCK_UN: a forked child shares this lock,
    // and its exit must not take it from the parent.
    if (_fd >= 0) {
        ::close(_fd);
    }
}

bool DataFolderLock::Covers(const std::filesystem::path& folder) const
{
    struct stat held { };
    struct stat named { };
    // The lock file the descriptor holds is the one at the path when both
    // name one file.
    if (::fstat(_fd, &held) != 0 || FileSystem::Current()->LinkStat((folder / kFileName).string(), named) != 0) {
        return false;
    }
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace host
