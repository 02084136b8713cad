#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace host {

// The system calls the save files make, in one place, so that a test can fail
// any of them on purpose: a fault-injecting double overrides the few it needs.
// Each returns as its POSIX namesake does, -1 with errno set on failure.
// Called from the saving threads and the writer thread alike.
class FileSystem {
public:
    FileSystem() = default;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;
    virtual ~FileSystem() = default;

    virtual int Open(const std::string& path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* buffer, std::size_t size);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Unlink(const std::string& path);
    // Follows symbolic links, as stat does.
    virtual int Stat(const std::string& path, struct stat& out);
    // Does not follow a symbolic link, as lstat does.
    virtual int LinkStat(const std::string& path, struct stat& out);
    virtual int Flock(int fd, int operation);
    // The names in a folder but "." and ".."; -1 with errno when the folder
    // cannot be listed, or cannot be listed to its end.
    virtual int List(const std::string& folder, std::vector<std::string>& names);

    // The calls in use: the system's, until a test installs its own. A
    // process reset puts the system's back.
    static std::shared_ptr<FileSystem> Current();
    static void Install(std::shared_ptr<FileSystem> calls);
};

// What an entry of this kind is, for messages: "a folder", "a named pipe", ...
const char* KindOfFile(mode_t mode);

} // namespace host
