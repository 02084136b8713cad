#include "host/savefile/AtomicFile.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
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
    explicit Descriptor(int fd)
        : _fd(fd)
    {
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }

    int Get() const { return _fd; }

    // Closing can report a deferred write error, so the caller must see it.
    int Close()
    {
        const int result = ::close(_fd);
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

void WriteAll(int fd, std::string_view text, const std::filesystem::path& temporary)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno(errno, "write " + temporary.string());
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void SyncFolder(const std::filesystem::path& folder)
{
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) {
        ThrowErrno(errno, "open folder " + folder.string());
    }
    // Some file systems cannot sync a folder at all; the rename is then as
    // durable as they make it.
    if (::fsync(dir.Get()) != 0 && errno != EINVAL) {
        ThrowErrno(errno, "sync folder " + folder.string());
    }
}

} // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& file)
{
    std::filesystem::path temporary = file;
    temporary += kTemporarySuffix;
    return temporary;
}

void WriteFileAtomically(const std::filesystem::path& file, std::string_view text)
{
    const std::filesystem::path temporary = TemporaryPathFor(file);
    try {
        Descriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (out.Get() < 0) {
            ThrowErrno(errno, "create " + temporary.string());
        }
        WriteAll(out.Get(), text, temporary);
        if (::fsync(out.Get()) != 0) {
            ThrowErrno(errno, "sync " + temporary.string());
        }
        if (out.Close() != 0) {
            ThrowErrno(errno, "close " + temporary.string());
        }
        if (::rename(temporary.c_str(), file.c_str()) != 0) {
            ThrowErrno(errno, "rename " + temporary.string() + " to " + file.string());
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    SyncFolder(file.parent_path());
}

int RemoveTemporaryFiles(const std::filesystem::path& folder)
{
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > kTemporarySuffix.size() && name.ends_with(kTemporarySuffix)) {
            std::filesystem::remove(entry.path());
            ++removed;
        }
    }
    return removed;
}

} // namespace host
