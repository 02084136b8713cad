#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace host {

// Another holder, most likely another run of the app, has the data folder.
class DataFolderInUseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder's lock file is there but is not a regular file (a folder, a
// link, a pipe): taking it for an unlockable folder would let a second run
// in, so the folder is refused, and the name left as it is.
class LockFileNotRegularError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An advisory lock (flock) on the lock file in a data folder, held while the
// object lives: one folder, one app. Every other holder is refused, another
// lock object of this same process included.
class DataFolderLock {
public:
    static constexpr std::string_view kFileName = ".lock";

    // Throws DataFolderInUseError when someone else holds the lock, and
    // LockFileNotRegularError when the lock file's name holds anything but a
    // regular file. Returns nothing, with a warning that says why, when the
    // folder cannot be locked at all (a read-only folder, a file system
    // without locks).
    static std::optional<DataFolderLock> Take(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    // Whether this lock is the one of `folder`'s lock file, however the
    // folder is named.
    bool Covers(const std::filesystem::path& folder) const;

private:
    explicit DataFolderLock(int fd)
        : _fd(fd)
    {
    }

    int _fd;
};

} // namespace host
