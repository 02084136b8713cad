#include "host/savefile/SaveFile.h"

#include "host/engine/ListenerRegistry.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/savefile/AtomicFile.h"
#include "host/savefile/PlainJsonReader.h"
#include "host/savefile/SaveFileWriter.h"

#include <array>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

namespace host {

namespace {

struct SaveFileState {
    // The writer may still log while it drains at exit, so the log's state is
    // built first and therefore destroyed after this one.
    SaveFileState() { Log::Count(LogLevel::Warning); }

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
    }
    // Outside the lock: it waits for listeners running on other threads.
    state.listeners.Clear();
} };

void CheckName(std::string_view name)
{
    const bool plain = !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
    if (!plain) {
        throw std::invalid_argument("Save file name \"" + std::string(name) + "\" is not a plain file name");
    }
    if (name.ends_with(kTemporarySuffix)) {
        throw std::invalid_argument("Save file name \"" + std::string(name) + "\" ends with the temporary suffix "
            + std::string(kTemporarySuffix));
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

} // namespace

SaveFileError::SaveFileError(std::string file, const std::string& message)
    : std::runtime_error(message)
    , _file(std::move(file))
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
    const int removed = RemoveTemporaryFiles(absolute);
    if (removed > 0) {
        Log::Info("Removed " + std::to_string(removed) + " temporary save file(s) left by interrupted writes in "
            + absolute.string());
    }
    state.folder = absolute;
    state.prefix = absolute.native();
    if (!state.prefix.ends_with('/')) {
        state.prefix += '/';
    }
}

std::filesystem::path SaveFile::DataFolder()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.folder;
}

bool SaveFile::Exists(std::string_view name)
{
    return std::filesystem::is_regular_file(WrittenPathOf(State(), name));
}

nlohmann::json SaveFile::LoadJson(std::string_view name)
{
    const std::filesystem::path file = WrittenPathOf(State(), name);
    // One look at the file answers both questions.
    const std::filesystem::file_status status = std::filesystem::status(file);
    if (!std::filesystem::exists(status)) {
        throw SaveFileError(std::string(name), Describe(name, file) + " does not exist");
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw SaveFileError(std::string(name), Describe(name, file) + " is not a regular file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw SaveFileError(std::string(name), Describe(name, file) + " cannot be opened");
    }
    // Read in blocks: a character iterator costs more than the parse.
    std::string text;
    std::array<char, 4096> block {};
    while (in.read(block.data(), block.size()) || in.gcount() > 0) {
        text.append(block.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        throw SaveFileError(std::string(name), Describe(name, file) + " cannot be read");
    }
    if (auto plain = PlainJsonReader::Read(text)) {
        return std::move(*plain);
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw SaveFileError(std::string(name), Describe(name, file) + " is not valid JSON: " + error.what());
    }
}

void SaveFile::SaveRecord(std::string_view name, Serialiser serialise)
{
    auto& state = State();
    std::lock_guard order(state.saveOrder);
    std::string file;
    {
        std::lock_guard lock(state.mutex);
        file = PathOf(state, name);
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
