#pragma once

#include "host/messaging/DisposableBag.h"
#include "src/data/IDataLoader.h"
#include "src/data/SettingData.h"

#include <optional>

namespace prankcall {

struct ToggleFlashEvent;
struct ToggleSoundEvent;
struct ToggleVibrateEvent;

// The settings service: the three switches and two one-time flags of
// "setting.data". The toggle messages of the settings popup arrive on the
// broker from creation on.
//
// Before Start has loaded the record, the properties answer the record's
// defaults and changes are dropped, so that nothing can overwrite a file
// that has not been read yet.
class SettingController : public IDataLoader {
public:
    SettingController();

    // Loads "setting.data" and finishes inside the call.
    void Start() override;
    // Saves, where the service may, then drops the subscriptions.
    void Destroy() override;

    void OnToggleSound(const ToggleSoundEvent& event);
    void OnToggleFlash(const ToggleFlashEvent& event);
    void OnToggleVibrate(const ToggleVibrateEvent& event);

    bool IsSoundOn() const;
    bool IsVibrateOn() const;
    bool IsFlashOn() const;

    // The app's own flags: the setters save at once, but not over a file
    // that could not be read.
    bool IsShowRatingPopup() const;
    void SetIsShowRatingPopup(bool value);
    bool IsShowTutHome() const;
    void SetIsShowTutHome(bool value);

private:
    const SettingData& Current() const;
    void ProcessAfterLoadLocalData();
    // Saves, unless the file could not be read and the user has not changed
    // anything since.
    void Save() const;
    // A toggle of the user's: the record is saved from then on.
    void SaveUserChange();

    std::optional<SettingData> _locaData;
    bool _keepUnreadFile = false;

    // Changes one field of the loaded record and saves it; nothing before the load.
    template<class V> void Change(V SettingData::*field, V value)
    {
        if (_locaData) {
            (*_locaData).*field = value;
            Save();
        }
    }
    bool _alreadyInitialized = false;
    host::DisposableBag _disposable;
};

} // namespace prankcall
