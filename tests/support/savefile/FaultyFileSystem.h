#pragma once

#include "host/savefile/FileSystem.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace testing_support {

enum class FileCall { Open, Read, Write, Fsync, Rename, Unlink, Stat, LinkStat, Flock, List };

// The system's file calls, with failures on order: a call on a path whose
// last component is a given name fails with a given errno, once, a few times
// or always. Calls on a descriptor (Read, Write, Fsync, Flock) go by the name
// it was opened with; Rename goes by its target's name, List by the folder's.
// Every call is counted by name. Safe from any thread, as the writer's calls
// come from its own.
class FaultyFileSystem : public host::FileSystem {
public:
    static constexpr int kAlways = -1;

    // Installs a fresh double as the file system in use; a process reset puts
    // the system's back.
    static std::shared_ptr<FaultyFileSystem> Install();

    // The next `times` calls of `call` on `name` fail with `error`. A name
    // "*SUFFIX" stands for every name that ends with SUFFIX.
    void Fail(FileCall call, const std::string& name, int error, int times = kAlways);
    // How many calls of `call` on `name` were made, failed or not.
    int Calls(FileCall call, const std::string& name) const;

    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    ssize_t Write(int fd, const void* data, std::size_t size) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int Stat(const std::string& path, struct stat& out) override;
    int LinkStat(const std::string& path, struct stat& out) override;
    int Flock(int fd, int operation) override;
    int List(const std::string& folder, std::vector<std::string>& names) override;

private:
    struct Fault {
        int error = 0;
        int left = 0;
    };

    // Counts the call; true, with errno set, when it is to fail.
    bool Fails(FileCall call, const std::string& name);
    bool FailsOnDescriptor(FileCall call, int fd);

    mutable std::mutex _mutex;
    std::map<std::tuple<FileCall, std::string>, Fault> _faults;
    std::map<std::tuple<FileCall, std::string>, int> _calls;
    std::map<int, std::string> _openNames;
};

} // namespace testing_support
