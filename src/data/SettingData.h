/*
 * Defines the settings record, its defaults and its JSON conversions, which must agree on the
 * field names: from_json ignores a name it does not know, so a mismatch would quietly bring back
 * the default.
 */
#pragma once

#include "src/data/SaveRecordJson.h"

namespace prankcall {

// The record of "setting.data".
struct SettingData {
    // The rating popup has been shown once.
    bool isShowRatePopup = false;
    bool isSoundOn = true;
    bool isFlashOn = true;
    bool isVibrateOn = true;
    // The home-screen hint has been shown once.
    bool isShowTutHome = false;

    bool operator==(const SettingData&) const = default;
};

template<SaveJson Json> void to_json(Json& json, const SettingData& data)
{
    json = Json::object();
    json["isShowRatePopup"] = data.isShowRatePopup;
    json["isSoundOn"] = data.isSoundOn;
    json["isFlashOn"] = data.isFlashOn;
    json["isVibrateOn"] = data.isVibrateOn;
    json["isShowTutHome"] = data.isShowTutHome;
}

template<SaveJson Json> void from_json(const Json& json, SettingData& data)
{
    using namespace save_record_json;
    constexpr std::string_view record = "SettingData";
    RequireObject(json, record);
    // Reading into a fresh record gives an absent field its default, not the old value in data,
    // and leaves data untouched if a Read throws halfway.
    SettingData read;
    Read(json, record, "isShowRatePopup", read.isShowRatePopup);
    Read(json, record, "isSoundOn", read.isSoundOn);
    Read(json, record, "isFlashOn", read.isFlashOn);
    Read(json, record, "isVibrateOn", read.isVibrateOn);
    Read(json, record, "isShowTutHome", read.isShowTutHome);
    data = read;
}

} // namespace prankcall
