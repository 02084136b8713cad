#pragma once

#include <nlohmann/json.hpp>

#include <concepts>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace host {

// A save file that cannot be read as the record asked for: missing,
// unreadable, not JSON, or JSON of another shape. The message names the file.
class SaveFileError : public std::runtime_error {
public:
    SaveFileError(std::string file, const std::string& message);

    const std::string& File() const { return _file; }

private:
    std::string _file;
};

// A save file that is there but could not be read, even when tried twice: the
// system refused to inspect, open or read it (an I/O error, too many open
// files, no permission), or its name holds an entry that is neither a file
// nor a folder (a pipe, a device, a link to nothing), which no write replaces. Nothing is known of its content, which may well be a
// valid record, so it must not be taken for a damaged file.
class SaveFileReadError : public SaveFileError {
public:
    SaveFileReadError(std::string file, const std::string& message, std::error_code reason);

    const std::error_code& Reason() const { return _reason; }

private:
    std::error_code _reason;
};

// A record type that reads its own plain text straight, without building a
// JSON value, through a bool ReadSaveText(std::string_view, T&) found by
// argument-dependent lookup. It returns false for any text it does not read
// exactly as from_json would, which then takes the JSON path with its results
// and errors.
template<class T>
concept ReadsSaveText = requires(std::string_view text, T& record)
{
    requires std::same_as<decltype(ReadSaveText(text, record)), bool>;
};

// Records stored whole, as JSON text, under a file name in the app's data
// folder. A record type T is stored through nlohmann's to_json / from_json,
// found by argument-dependent lookup.
//
// Save copies the record on the calling thread and returns at once; a
// background writer turns the copy into JSON text and replaces the file
// atomically, one write at a time per file in the order of the saves, so the
// live record is never read off the calling thread. Save may be called from
// any thread. A failed write (a record that cannot be written as JSON
// included) is logged as a warning and dropped; the next save writes the whole
// record again.
class SaveFile {
public:
    // Called on the saving thread, at Save time, with the file name and the
    // JSON text about to be written. While a listener is registered, saves
    // make the text on the calling thread, which costs more there.
    using Listener = std::function<void(const std::string& name, const std::string& json)>;

    // Sets the folder, creating it when needed, locks it for this process
    // (DataFolderLock) and removes the temporary files that interrupted
    // writes left in it. Writes already issued finish first, in the folder
    // they were issued for. Throws DataFolderInUseError, with the folder
    // unchanged, when another process holds the lock. A folder that cannot
    // be locked at all is used with a warning, and its temporary files are
    // left alone, since they may be another writer's.
    //
    // The lock stays through a process reset, which stands for a relaunch of
    // the app on the same folder, and goes when another folder is set or the
    // process ends.
    static void SetDataFolder(const std::filesystem::path& folder);
    // Empty while no folder is set.
    static std::filesystem::path DataFolder();

    // Why `name` cannot name a save file (a path, the lock file, a temporary
    // file's name), or nothing when it can. Every call that takes a name
    // throws std::invalid_argument for such a name.
    static std::optional<std::string> NameProblem(std::string_view name);

    // Exists and Load see the file as it is once the saves issued to it so
    // far have been written. Both try a file that the system fails to
    // inspect or read once more before they throw SaveFileReadError.
    static bool Exists(std::string_view name);

    // See ReadsSaveText.
    template<class T> static T Load(std::string_view name)
    {
        if constexpr (ReadsSaveText<T>) {
            const std::string text = LoadText(name);
            T record;
            if (ReadSaveText(std::string_view(text), record)) {
                return record;
            }
            return FromJson<T>(name, ParseJson(name, text));
        } else {
            return FromJson<T>(name, LoadJson(name));
        }
    }

    template<class T> static void Save(std::string_view name, const T& record)
    {
        SaveRecord(name, [copy = record] { return Text(copy); });
    }

    // A record whose to_json also takes nlohmann::ordered_json keeps its
    // fields in the order its to_json writes them; others come out with the
    // keys sorted. A record may write that same text itself, faster, through
    // an AppendSaveText(std::string&, const T&) found by argument-dependent
    // lookup.
    template<class T> static std::string Text(const T& record)
    {
        if constexpr (requires(std::string & text) { AppendSaveText(text, record); }) {
            std::string text;
            AppendSaveText(text, record);
            return text;
        } else if constexpr (requires(nlohmann::ordered_json & json) { to_json(json, record); }) {
            return nlohmann::ordered_json(record).dump();
        } else {
            return nlohmann::json(record).dump();
        }
    }

    // The file's JSON, parsed but not yet read as a record.
    static nlohmann::json LoadJson(std::string_view name);
    // The file's bytes, with the errors of LoadJson for a file that is
    // missing or cannot be read.
    static std::string LoadText(std::string_view name);

    // Returns once every save issued before the call is on disk (or has
    // failed). The host calls it when the app shuts down.
    static void Drain();

    // Returns an id for RemoveListener. Listeners are called in the order of
    // the saves, under a lock that orders them, so a listener must not save.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

private:
    // Makes the record's JSON text from the copy it holds.
    using Serialiser = std::function<std::string()>;

    static void SaveRecord(std::string_view name, Serialiser serialise);
    static nlohmann::json ParseJson(std::string_view name, const std::string& text);
    template<class T> static T FromJson(std::string_view name, const nlohmann::json& json)
    {
        try {
            return json.get<T>();
        } catch (const std::exception& error) {
            throw ShapeError(name, error);
        }
    }
    static SaveFileError ShapeError(std::string_view name, const std::exception& error);
};

} // namespace host
