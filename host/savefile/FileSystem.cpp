/*
 * Passes each call straight to the system and keeps the one shared object through which callers
 * reach those calls. Results and errno go back untouched, so retrying an interrupted call is left
 * to the caller. Current and Install meet at a pointer guarded by a mutex; the calls themselves
 * run outside it.
 */
#include "host/savefile/FileSystem.h"

#include "host/engine/ProcessState.h"

#include <cerrno>
#include <cstdio>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace host {

namespace {

struct FileSystemState {
    std::mutex mutex;
    std::shared_ptr<FileSystem> calls = std::make_shared<FileSystem>();
};

FileSystemState& State()
{
    static FileSystemState state;
    return state;
}

const ResetRegistration reset { [] { FileSystem::Install(nullptr); } };

} // namespace

int FileSystem::Open(const std::string& path, int flags, mode_t mode)
{
    return ::open(path.c_str(), flags, mode);
}

ssize_t FileSystem::Read(int fd, void* buffer, std::size_t size)
{
    return ::read(fd, buffer, size);
}

ssize_t FileSystem::Write(int fd, const void* data, std::size_t size)
{
    return ::write(fd, data, size);
}

int FileSystem::Fsync(int fd)
{
    return ::fsync(fd);
}

int FileSystem::Close(int fd)
{
    return ::close(fd);
}

int FileSystem::Rename(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str());
}

int FileSystem::Unlink(const std::string& path)
{
    return ::unlink(path.c_str());
}

int FileSystem::Stat(const std::string& path, struct stat& out)
{
    return ::stat(path.c_str(), &out);
}

int FileSystem::Flock(int fd, int operation)
{
    return ::flock(fd, operation);
}

// The names come in the order readdir gives them, so a caller that needs a fixed order sorts them.
// After a failure midway, the list holds the names read so far.
int FileSystem::List(const std::string& folder, std::vector<std::string>& names)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return -1;
    }
    names.clear();
    // readdir tells its end from its failure only through errno.
    for (;;) {
        // Cleared on every round, since storing the previous name may have set errno.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            break;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    // Saved first because closedir may change errno.
    const int error = errno;
    ::closedir(dir);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

int FileSystem::LinkStat(const std::string& path, struct stat& out)
{
    return ::lstat(path.c_str(), &out);
}

// A symbolic link is reported only for a mode from LinkStat; Stat gives the mode of the link's
// target.
const char* KindOfFile(mode_t mode)
{
    if (S_ISREG(mode)) {
        return "a regular file";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a regular file";
}

// The returned pointer shares ownership, so an operation that holds it keeps using the same object
// to its end, even when Install swaps in another meanwhile.
std::shared_ptr<FileSystem> FileSystem::Current()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.calls;
}

void FileSystem::Install(std::shared_ptr<FileSystem> calls)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Null puts a fresh system object in place, so Current does not return null.
    state.calls = calls ? std::move(calls) : std::make_shared<FileSystem>();
}

} // namespace host
