#pragma once

#include "src/data/SaveRecordJson.h"

#include <cstdint>
#include <string>
#include <vector>

namespace prankcall {

// One background of the catalogue. Pictures are asset keys; an empty key is
// no picture.
struct BackgroundConfig {
    // Unique in the catalogue.
    int32_t id = 0;
    // Free from the start.
    bool isUnlock = false;
    // The full background picture.
    std::string sprite;
    // The picture on the picker's tile.
    std::string UISprite;

    bool operator==(const BackgroundConfig&) const = default;
};

// The background catalogue asset, in display order.
struct BackgroundDatabase {
    std::vector<BackgroundConfig> data;

    bool operator==(const BackgroundDatabase&) const = default;
};

// The record of "bg.data".
struct BgLocalData {
    // Backgrounds the user unlocked, in the order of unlocking.
    std::vector<int32_t> backgroundIdUnlocked;
    int32_t SelectedBackgroundId = 0;

    bool operator==(const BgLocalData&) const = default;
};

template<SaveJson Json> void to_json(Json& json, const BgLocalData& data)
{
    json = Json::object();
    json["backgroundIdUnlocked"] = data.backgroundIdUnlocked;
    json["SelectedBackgroundId"] = data.SelectedBackgroundId;
}

template<SaveJson Json> void from_json(const Json& json, BgLocalData& data)
{
    using namespace save_record_json;
    constexpr std::string_view record = "BgLocalData";
    RequireObject(json, record);
    BgLocalData read;
    Read(json, record, "backgroundIdUnlocked", read.backgroundIdUnlocked);
    Read(json, record, "SelectedBackgroundId", read.SelectedBackgroundId);
    data = std::move(read);
}

// Broker request of the picker: select an unlocked background.
struct SelectBackground {
    int32_t BackgroundId = 0;
};

// Broker request of the unlock popup, after its rewarded video.
struct UnlockBackground {
    int32_t bgId = 0;
};

// Broker announcement: the selected background changed.
struct RefreshBackground { };

// Broker announcement: a background was unlocked.
struct OnBackgroundUnlocked {
    int32_t bgId = 0;
};

} // namespace prankcall
