#pragma once

#include "host/savefile/SaveFile.h"
#include "src/data/SaveRecordJson.h"

#include <exception>
#include <optional>
#include <string_view>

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

// The record stored in `file`, or nothing. Throws host::SaveFileError, naming
// the file, when it is missing, is not JSON or is not JSON of the record.
template<class T> std::optional<T> LoadLocalRecord(std::string_view file)
{
    return host::SaveFile::Load<LocalRecord<T>>(file).record;
}

// The error line of a failed load: "EEEEEEEE :" followed by the error's text.
void LogLoadError(const std::exception& error);

} // namespace prankcall
