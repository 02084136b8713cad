#include "host/savefile/SaveFile.h"

#include "host/engine/ListenerRegistry.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/json/PlainJsonReader.h"
#include "host/savefile/AtomicFile.h"
#include "host/savefile/DataFolderLock.h"
#include "host/savefile/FileSystem.h"
#include "host/savefile/SaveFileWriter.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace host {

namespace {

struct SaveFileState {
    // The writer may still log and write while it drains at exit, so the
    // log's state and the file-system calls are built first and therefore
    // destroyed after this one.
    SaveFileState()
    {
        Log::Count(LogLevel::Warning);
        FileSystem::Current();
    }

    // Held across a save's listener calls and its hand-off to the writer, so
    // that listeners see the saves in the order the writer gets them.
    std::mutex saveOrder;
    std::mutex mutex;
    std::filesystem::path folder;
    // The folder's path with a trailing separator, to which file names are
    // appended without building a path object on every save.
    std::string prefix;
    ListenerRegistry<const std::string&, const std::string&> listeners;
    std::unique_ptr<SaveFileWriter> writer;
    // The lock of the folder set last; a reset keeps it.
    std::optional<DataFolderLock> lock;
    // Counts the resets, so that a save begun before one is not written after it.
    std::uint64_t resets = 0;
};

SaveFileState& State()
{
    static SaveFileState state;
    return state;
}

const ResetRegistration reset { [] {
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        // Destroying the writer writes what is queued before the thread stops.
        state.writer.reset();
        state.folder.clear();
        state.prefix.clear();
        ++state.resets;
    }
    // Outside the lock: it waits for listeners running on other threads.
    state.listeners.Clear();
} };

void CheckName(std::string_view name)
{
    if (const auto problem = SaveFile::NameProblem(name)) {
        throw std::invalid_argument("Save file name \"" + std::string(name) + "\" " + *problem);
    }
}

// Call with the state's mutex held.
std::string PathOf(const SaveFileState& state, std::string_view name)
{
    CheckName(name);
    if (state.folder.empty()) {
        throw std::logic_error("The save-file data folder is not set");
    }
    std::string file;
    file.reserve(state.prefix.size() + name.size());
    file.append(state.prefix).append(name);
    return file;
}

// Waits for the writes issued to the file so far, so that reads see them.
std::filesystem::path WrittenPathOf(SaveFileState& state, std::string_view name)
{
    std::lock_guard lock(state.mutex);
    std::string file = PathOf(state, name);
    if (state.writer) {
        state.writer->Drain(file);
    }
    return file;
}

std::string Describe(std::string_view name, const std::filesystem::path& file)
{
    return "Save file \"" + std::string(name) + "\" (" + file.string() + ")";
}

[[noreturn]] void ThrowReadError(std::string_view name, const std::filesystem::path& file, const char* what, int error)
{
    const std::error_code reason(error, std::generic_category());
    throw SaveFileReadError(std::string(name), Describe(name, file) + " " + what + ": " + reason.message(), reason);
}

// Runs `attempt`, and once more when the system failed it: an I/O error or a
// shortage of descriptors can pass.
template<class Attempt> auto WithOneRetry(Attempt attempt)
{
    try {
        return attempt();
    } catch (const SaveFileReadError& first) {
        auto result = attempt();
        Log::Warning(std::string(first.what()) + "; read on the second try");
        return result;
    }
}

// The kind of file at `file` (its st_mode), or nothing when there is none;
// throws SaveFileReadError when the system cannot tell.
std::optional<mode_t> Inspect(std::string_view name, const std::filesystem::path& file)
{
    struct stat status { };
    if (FileSystem::Current()->Stat(file.string(), status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        ThrowReadError(name, file, "cannot be inspected", errno);
    }
    return status.st_mode;
}

// Owns a descriptor that is only read, so its close has nothing to report.
class ReadDescriptor {
public:
    ReadDescriptor(FileSystem& calls, int fd)
        : _calls(calls)
        , _fd(fd)
    {
    }
    ReadDescriptor(const ReadDescriptor&) = delete;
    ReadDescriptor& operator=(const ReadDescriptor&) = delete;
    ~ReadDescriptor() { _calls.Close(_fd); }

    int Get() const { return _fd; }

private:
    FileSystem& _calls;
    int _fd;
};

// The file's whole text. A missing file and one that is not a regular file
// are SaveFileErrors; a failed call of the system a SaveFileReadError.
std::string ReadText(std::string_view name, const std::filesystem::path& file)
{
    const std::shared_ptr<FileSystem> calls = FileSystem::Current();
    // One look at the file answers both questions.
    const std::optional<mode_t> kind = Inspect(name, file);
    if (!kind) {
        throw SaveFileError(std::string(name), Describe(name, file) + " does not exist");
    }
    if (!S_ISREG(*kind)) {
        throw SaveFileError(std::string(name), Describe(name, file) + " is not a regular file");
    }
    const int fd = calls->Open(file.string(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        ThrowReadError(name, file, "cannot be opened", errno);
    }
    const ReadDescriptor in(*calls, fd);
    std::string text;
    std::array<char, 4096> block {};
    for (;;) {
        const ssize_t got = calls->Read(in.Get(), block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowReadError(name, file, "cannot be read", errno);
        }
        if (got == 0) {
            return text;
        }
        text.append(block.data(), static_cast<std::size_t>(got));
    }
}

} // namespace

SaveFileError::SaveFileError(std::string file, const std::string& message)
    : std::runtime_error(message)
    , _file(std::move(file))
{
}

SaveFileReadError::SaveFileReadError(std::string file, const std::string& message, std::error_code reason)
    : SaveFileError(std::move(file), message)
    , _reason(reason)
{
}

void SaveFile::SetDataFolder(const std::filesystem::path& folder)
{
    if (folder.empty()) {
        throw std::invalid_argument("The save-file data folder must not be empty");
    }
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // A write still queued for the old folder must not lose its temporary file
    // to the clean-up below when both folders are the same.
    if (state.writer) {
        state.writer->Drain();
    }
    std::filesystem::path absolute = std::filesystem::absolute(folder).lexically_normal();
    if (!absolute.has_filename() && absolute.has_relative_path()) {
        absolute = absolute.parent_path();
    }
    std::filesystem::create_directories(absolute);
    if (!std::filesystem::is_directory(absolute)) {
        throw std::runtime_error("The save-file data folder " + absolute.string() + " is not a folder");
    }
    if (!state.lock || !state.lock->Covers(absolute)) {
        // Taken before the old one goes, so a refusal leaves the state as it was.
        std::optional<DataFolderLock> taken = DataFolderLock::Take(absolute);
        state.lock = std::move(taken);
    }
    if (state.lock) {
        const int removed = RemoveTemporaryFiles(absolute);
        if (removed > 0) {
            Log::Info("Removed " + std::to_string(removed) + " temporary save file(s) left by interrupted writes in "
                + absolute.string());
        }
    } else {
        Log::Warning("Temporary save files in " + absolute.string()
            + " are left as they are: without the folder's lock they may be another writer's");
    }
    state.folder = absolute;
    state.prefix = absolute.native();
    if (!state.prefix.ends_with('/')) {
        state.prefix += '/';
    }
}

std::optional<std::string> SaveFile::NameProblem(std::string_view name)
{
    const bool plain = !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
    if (!plain) {
        return "is not a plain file name";
    }
    if (name == DataFolderLock::kFileName) {
        return "is the data folder's lock file";
    }
    if (name.ends_with(kTemporarySuffix)) {
        return "ends with the temporary suffix " + std::string(kTemporarySuffix);
    }
    return std::nullopt;
}

std::filesystem::path SaveFile::DataFolder()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.folder;
}

bool SaveFile::Exists(std::string_view name)
{
    const std::filesystem::path file = WrittenPathOf(State(), name);
    return WithOneRetry([&] {
        const std::optional<mode_t> kind = Inspect(name, file);
        const auto refuse = [&](const char* what) {
            throw SaveFileReadError(std::string(name),
                Describe(name, file) + " is " + what + ", not a regular file, and is left as it is",
                std::make_error_code(std::errc::operation_not_supported));
        };
        if (!kind) {
            // A link that leads nowhere is there all the same.
            struct stat link { };
            if (FileSystem::Current()->LinkStat(file.string(), link) == 0) {
                refuse("a symbolic link to nothing");
            }
            return false;
        }
        // A folder reads as no file, and every write of it fails. Any other
        // entry (a pipe, a device, a link to one) would be replaced by a write:
        // it is read as a file that cannot be read.
        if (!S_ISREG(*kind) && !S_ISDIR(*kind)) {
            refuse(KindOfFile(*kind));
        }
        return S_ISREG(*kind);
    });
}

nlohmann::json SaveFile::LoadJson(std::string_view name)
{
    return ParseJson(name, LoadText(name));
}

std::string SaveFile::LoadText(std::string_view name)
{
    const std::filesystem::path file = WrittenPathOf(State(), name);
    return WithOneRetry([&] { return ReadText(name, file); });
}

nlohmann::json SaveFile::ParseJson(std::string_view name, const std::string& text)
{
    try {
        return PlainJsonReader::Parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw SaveFileError(
            std::string(name), Describe(name, DataFolder() / name) + " is not valid JSON: " + error.what());
    }
}

void SaveFile::SaveRecord(std::string_view name, Serialiser serialise)
{
    auto& state = State();
    std::lock_guard order(state.saveOrder);
    std::string file;
    std::uint64_t resets = 0;
    {
        std::lock_guard lock(state.mutex);
        file = PathOf(state, name);
        resets = state.resets;
    }
    if (!state.listeners.Empty()) {
        std::string text;
        try {
            text = serialise();
        } catch (const std::exception& error) {
            Log::Warning("Save file \"" + std::string(name) + "\" was not written: " + error.what());
            return;
        }
        state.listeners.Raise(std::string(name), text);
        serialise = [text = std::move(text)]() mutable { return std::move(text); };
    }
    std::lock_guard lock(state.mutex);
    // The process it was begun in ended while it was being serialised: a write
    // now would land in a folder the process no longer owns, as a killed
    // process's last save would not.
    if (state.resets != resets) {
        return;
    }
    if (!state.writer) {
        state.writer = std::make_unique<SaveFileWriter>();
    }
    state.writer->Enqueue(std::move(file), std::move(serialise));
}

void SaveFile::Drain()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.writer) {
        state.writer->Drain();
    }
}

int SaveFile::AddListener(Listener listener)
{
    return State().listeners.Add(std::move(listener));
}

void SaveFile::RemoveListener(int id)
{
    State().listeners.Remove(id);
}

SaveFileError SaveFile::ShapeError(std::string_view name, const std::exception& error)
{
    const std::filesystem::path file = DataFolder() / name;
    return SaveFileError(
        std::string(name), Describe(name, file) + " does not hold a record of the expected shape: " + error.what());
}

} // namespace host
