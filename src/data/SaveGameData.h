#pragma once

#include "src/data/FlatKeyMap.h"
#include "src/data/SaveRecordJson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace prankcall {

// The record of "savegame.data". Keys are character keys (type * 35 + id).
struct SaveGameData {
    // Characters the user unlocked, in the order of unlocking; an unlock of a
    // key already there appends it again.
    std::vector<int32_t> gunIdUnlocked;
    // True for every character that has been used. A file written without
    // the map (null or absent) loads without one; the first use mark adds it.
    std::optional<FlatKeyMap<bool>> gunUsed = FlatKeyMap<bool> {};

    bool operator==(const SaveGameData&) const = default;
};

template<SaveJson Json> void to_json(Json& json, const SaveGameData& data)
{
    json = Json::object();
    json["gunIdUnlocked"] = data.gunIdUnlocked;
    if (data.gunUsed) {
        json["gunUsed"] = save_record_json::MapJson<Json>(*data.gunUsed);
    } else {
        json["gunUsed"] = nullptr;
    }
}

// The text to_json gives as ordered JSON, written straight: a long-used
// install saves a record of many marks on every use.
inline void AppendSaveText(std::string& text, const SaveGameData& data)
{
    using namespace save_record_json;
    const std::size_t entries = data.gunIdUnlocked.size() + (data.gunUsed ? data.gunUsed->size() : 0);
    text.reserve(text.size() + 36 + 12 * entries);
    text.push_back('{');
    AppendName(text, "gunIdUnlocked");
    AppendList(text, data.gunIdUnlocked);
    text.push_back(',');
    AppendName(text, "gunUsed");
    if (data.gunUsed) {
        AppendMap(text, *data.gunUsed);
    } else {
        text.append("null");
    }
    text.push_back('}');
}

// What from_json reads, straight from a plain text: a long-used install loads
// a record of many marks at every start.
inline bool ReadSaveText(std::string_view text, SaveGameData& data)
{
    SaveGameData read;
    // An absent map is no map, as in from_json.
    read.gunUsed.reset();
    bool listSeen = false;
    bool mapSeen = false;
    save_record_json::PlainRecordText in(text);
    const bool plain = in.Object([&](std::string_view name) {
        // A field given twice is left to the JSON path.
        if (name == "gunIdUnlocked" && !std::exchange(listSeen, true)) {
            return in.List(read.gunIdUnlocked);
        }
        if (name == "gunUsed" && !std::exchange(mapSeen, true)) {
            if (in.Null()) {
                return true;
            }
            return in.BoolMap(read.gunUsed.emplace());
        }
        return false;
    });
    if (plain) {
        data = std::move(read);
    }
    return plain;
}

template<SaveJson Json> void from_json(const Json& json, SaveGameData& data)
{
    using namespace save_record_json;
    constexpr std::string_view record = "SaveGameData";
    RequireObject(json, record);
    SaveGameData read;
    Read(json, record, "gunIdUnlocked", read.gunIdUnlocked);
    Read(json, record, "gunUsed", read.gunUsed);
    data = std::move(read);
}

} // namespace prankcall
