/*
 * Puts a bookkeeping step in front of the real file calls, so a test can order failures and count
 * attempts. Each override except Close first reduces its path or descriptor to a bare name and
 * asks Fails, which counts the attempt and looks for an ordered fault. A hit returns -1 with errno
 * set and the real call is skipped; otherwise the base class does the work. Open and Close
 * maintain the descriptor-to-name table that the descriptor calls depend on, and one mutex guards
 * all three maps.
 */
#include "tests/support/savefile/FaultyFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace testing_support {

namespace {

// Normalizing first makes "a/x/../b.tmp" count as "b.tmp"; a path ending in a slash gives an empty
// name.
std::string NameOf(const std::string& path)
{
    return std::filesystem::path(path).lexically_normal().filename().string();
}

} // namespace

std::shared_ptr<FaultyFileSystem> FaultyFileSystem::Install()
{
    auto calls = std::make_shared<FaultyFileSystem>();
    host::FileSystem::Install(calls);
    return calls;
}

void FaultyFileSystem::Fail(FileCall call, const std::string& name, int error, int times)
{
    std::lock_guard lock(_mutex);
    // Replaces an earlier order for the same key, including what was left of its count.
    _faults[{ call, name }] = Fault { error, times };
}

int FaultyFileSystem::Calls(FileCall call, const std::string& name) const
{
    std::lock_guard lock(_mutex);
    // The lookup is literal: "*.tmp" is not expanded here, and a name never called gives 0.
    const auto found = _calls.find({ call, name });
    return found == _calls.end() ? 0 : found->second;
}

bool FaultyFileSystem::Fails(FileCall call, const std::string& name)
{
    std::lock_guard lock(_mutex);
    ++_calls[{ call, name }];
    auto found = _faults.find({ call, name });
    if (found == _faults.end()) {
        // Patterns are tried only when the exact name has no entry, so a used-up exact entry still
        // hides a matching pattern.
        found = std::find_if(_faults.begin(), _faults.end(), [&](const auto& fault) {
            const auto& [faultCall, pattern] = fault.first;
            return faultCall == call && pattern.starts_with('*') && name.ends_with(pattern.substr(1));
        });
    }
    if (found == _faults.end() || found->second.left == 0) {
        return false;
    }
    // A negative count is never lowered, so kAlways lasts; 2 goes to 1, then 0, and the third call
    // passes.
    if (found->second.left > 0) {
        --found->second.left;
    }
    errno = found->second.error;
    return true;
}

bool FaultyFileSystem::FailsOnDescriptor(FileCall call, int fd)
{
    std::string name;
    {
        // The inner scope must end before Fails locks the same non-recursive mutex. An unknown
        // descriptor goes by the empty name.
        std::lock_guard lock(_mutex);
        const auto found = _openNames.find(fd);
        if (found != _openNames.end()) {
            name = found->second;
        }
    }
    return Fails(call, name);
}

int FaultyFileSystem::Open(const std::string& path, int flags, mode_t mode)
{
    const std::string name = NameOf(path);
    if (Fails(FileCall::Open, name)) {
        return -1;
    }
    const int fd = host::FileSystem::Open(path, flags, mode);
    if (fd >= 0) {
        std::lock_guard lock(_mutex);
        // The name stays fixed until Close, even if the file is renamed meanwhile.
        _openNames[fd] = name;
    }
    return fd;
}

ssize_t FaultyFileSystem::Read(int fd, void* buffer, std::size_t size)
{
    return FailsOnDescriptor(FileCall::Read, fd) ? -1 : host::FileSystem::Read(fd, buffer, size);
}

ssize_t FaultyFileSystem::Write(int fd, const void* data, std::size_t size)
{
    return FailsOnDescriptor(FileCall::Write, fd) ? -1 : host::FileSystem::Write(fd, data, size);
}

int FaultyFileSystem::Fsync(int fd)
{
    return FailsOnDescriptor(FileCall::Fsync, fd) ? -1 : host::FileSystem::Fsync(fd);
}

int FaultyFileSystem::Close(int fd)
{
    {
        std::lock_guard lock(_mutex);
        // Erase before the real close: once closed, the number can be reused by another thread's
        // Open, whose new entry a later erase would remove.
        _openNames.erase(fd);
    }
    return host::FileSystem::Close(fd);
}

int FaultyFileSystem::Rename(const std::string& from, const std::string& to)
{
    return Fails(FileCall::Rename, NameOf(to)) ? -1 : host::FileSystem::Rename(from, to);
}

int FaultyFileSystem::Unlink(const std::string& path)
{
    return Fails(FileCall::Unlink, NameOf(path)) ? -1 : host::FileSystem::Unlink(path);
}

int FaultyFileSystem::Stat(const std::string& path, struct stat& out)
{
    return Fails(FileCall::Stat, NameOf(path)) ? -1 : host::FileSystem::Stat(path, out);
}

int FaultyFileSystem::LinkStat(const std::string& path, struct stat& out)
{
    return Fails(FileCall::LinkStat, NameOf(path)) ? -1 : host::FileSystem::LinkStat(path, out);
}

int FaultyFileSystem::Flock(int fd, int operation)
{
    return FailsOnDescriptor(FileCall::Flock, fd) ? -1 : host::FileSystem::Flock(fd, operation);
}

int FaultyFileSystem::List(const std::string& folder, std::vector<std::string>& names)
{
    return Fails(FileCall::List, NameOf(folder)) ? -1 : host::FileSystem::List(folder, names);
}

} // namespace testing_support
