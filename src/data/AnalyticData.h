#pragma once

#include "src/data/SaveRecordJson.h"

#include <cstdint>
#include <map>

namespace prankcall {

// The record of "analytic.data". The per-character maps are keyed by the
// character's id within its prank type, not by the character key.
struct AnalyticData {
    // Fake video calls opened.
    int32_t countCall = 0;
    // Fake chats opened.
    int32_t countMessage = 0;
    std::map<int32_t, int32_t> countCallxxx;
    std::map<int32_t, int32_t> countMessagexxx;
    // Call-ended screens shown.
    int32_t countCallEnded = 0;
    // Launches counted so far.
    int32_t openCount = 0;
    // Completed calls and chats, one counter for both.
    int32_t completedLevel = 0;
    // An in-call or chat screen has been shown at least once.
    bool isPassFirstGameplay = false;

    bool operator==(const AnalyticData&) const = default;
};

template<SaveJson Json> void to_json(Json& json, const AnalyticData& data)
{
    using save_record_json::MapJson;
    json = Json::object();
    json["countCall"] = data.countCall;
    json["countMessage"] = data.countMessage;
    json["countCallxxx"] = MapJson<Json>(data.countCallxxx);
    json["countMessagexxx"] = MapJson<Json>(data.countMessagexxx);
    json["countCallEnded"] = data.countCallEnded;
    json["openCount"] = data.openCount;
    json["completedLevel"] = data.completedLevel;
    json["isPassFirstGameplay"] = data.isPassFirstGameplay;
}

template<SaveJson Json> void from_json(const Json& json, AnalyticData& data)
{
    using namespace save_record_json;
    constexpr std::string_view record = "AnalyticData";
    RequireObject(json, record);
    AnalyticData read;
    Read(json, record, "countCall", read.countCall);
    Read(json, record, "countMessage", read.countMessage);
    Read(json, record, "countCallxxx", read.countCallxxx);
    Read(json, record, "countMessagexxx", read.countMessagexxx);
    Read(json, record, "countCallEnded", read.countCallEnded);
    Read(json, record, "openCount", read.openCount);
    Read(json, record, "completedLevel", read.completedLevel);
    Read(json, record, "isPassFirstGameplay", read.isPassFirstGameplay);
    data = std::move(read);
}

} // namespace prankcall
