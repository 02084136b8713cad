#pragma once

#include "host/savefile/SaveFile.h"
#include "src/core/DLog.h"
#include "src/data/AfterLoadSave.h"
#include "src/data/SaveRecordJson.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace prankcall {

// A save file's content as the data services' load rule sees it: a record,
// or nothing when the file holds JSON null.
template<class T> struct LocalRecord {
    std::optional<T> record;
};

template<SaveJson Json, class T> void from_json(const Json& json, LocalRecord<T>& target)
{
    if (json.is_null()) {
        target.record.reset();
    } else {
        target.record = json.template get<T>();
    }
}

// A record that reads its plain text straight does so inside the file's
// content too; JSON null and any other text take the JSON path.
template<host::ReadsSaveText T> bool ReadSaveText(std::string_view text, LocalRecord<T>& target)
{
    T record;
    if (!ReadSaveText(text, record)) {
        return false;
    }
    target.record = std::move(record);
    return true;
}

// The record stored in `file`, or nothing. Throws host::SaveFileError, naming
// the file, when it is missing, is not JSON or is not JSON of the record.
template<class T> std::optional<T> LoadLocalRecord(std::string_view file)
{
    return host::SaveFile::Load<LocalRecord<T>>(file).record;
}

// The error line of a failed load: "EEEEEEEE :" followed by the error's text.
void LogLoadError(const std::exception& error);
// The error line of a file that could not be read: the system's reason, and
// that the defaults stand in for it without being saved over it.
void LogUnreadFile(const host::SaveFileReadError& error);

// What a bad file leaves for the step after the load.
enum class BadFile {
    // The record is replaced by the defaults, which are saved, before the step.
    SaveDefaults,
    // The record stays as it was; the step fills in what is missing.
    LeaveToTheStep,
};

// One data service's part in the load rule.
template<class T> struct LoadRule {
    std::string_view file;
    // The line a missing file writes.
    std::string_view missingFileLog;
    BadFile badFile = BadFile::SaveDefaults;
    std::function<void(T&&)> adopt;
    std::function<void()> useDefaults;
    std::function<void(AfterLoadSave)> afterLoad;
    std::function<void()> save;
};

// The data services' load rule. A missing file means the defaults: the step
// after the load runs on them, then they are saved. A file that holds a
// record is adopted and the step runs. A file that holds nothing, or whose
// content is not a record (one error line), is handled as `badFile` says
// before the step runs. A file that is there but that the system fails to
// read, even on a second try, is no bad file: one error line with the
// system's reason, then the step runs on the defaults, and nothing is saved
// over the file until the user changes the record. The existence check is part of the load. The
// step's first run is inside the catch of the load: if it throws, that error
// is logged like a bad file's and the step runs again, outside the catch.
template<class T> void RunLoadRule(const LoadRule<T>& rule)
{
    const auto bad = [&rule] {
        if (rule.badFile == BadFile::SaveDefaults) {
            rule.useDefaults();
            rule.save();
        }
    };
    bool missing = false;
    try {
        missing = !host::SaveFile::Exists(rule.file);
        if (!missing) {
            if (auto loaded = LoadLocalRecord<T>(rule.file)) {
                rule.adopt(std::move(*loaded));
            } else {
                bad();
            }
            rule.afterLoad(AfterLoadSave::Save);
        }
    } catch (const host::SaveFileReadError& error) {
        LogUnreadFile(error);
        rule.useDefaults();
        rule.afterLoad(AfterLoadSave::KeepTheFile);
        return;
    } catch (const std::exception& error) {
        LogLoadError(error);
        bad();
        rule.afterLoad(AfterLoadSave::Save);
        return;
    }
    if (missing) {
        DLog::Log(std::string(rule.missingFileLog));
        rule.useDefaults();
        rule.afterLoad(AfterLoadSave::Save);
        rule.save();
    }
}

} // namespace prankcall
