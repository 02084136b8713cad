/*
 * Keeps the settings record in memory and writes the whole of it back after a change. RunLoadRule
 * fills the record in Start, and the getters read it through Current. Changes come in two ways:
 * broker messages end in SaveUserChange, which lifts the hold on an unread file, while the setters
 * go through Change, which respects it.
 */
#include "src/data/SettingController.h"

#include "host/media/SoundManager.h"
#include "host/messaging/MessageBroker.h"
#include "host/savefile/SaveFile.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/LoadingEvents.h"
#include "src/data/LocalRecordFile.h"
#include "src/data/ToggleEvents.h"

namespace prankcall {

SettingController::SettingController()
{
    auto& broker = host::MessageBroker::Default();
    broker.Receive<ToggleSoundEvent>([this](const ToggleSoundEvent& event) { OnToggleSound(event); })
        .AddTo(_disposable);
    broker.Receive<ToggleFlashEvent>([this](const ToggleFlashEvent& event) { OnToggleFlash(event); })
        .AddTo(_disposable);
    broker.Receive<ToggleVibrateEvent>([this](const ToggleVibrateEvent& event) { OnToggleVibrate(event); })
        .AddTo(_disposable);
}

void SettingController::Start()
{
    RunLoadRule(LoadRule<SettingData> {
        GameConstants::SETTING_FILE_PATH,
        "LoadLocalData",
        BadFile::SaveDefaults,
        [this](SettingData&& loaded) { _locaData = loaded; },
        [this] { _locaData.emplace(); },
        [this](AfterLoadSave save) {
            // Set before the step below, whose message may lead a receiver to call a setter; with
            // the old flag that setter could save defaults over the unread file.
            _keepUnreadFile = save == AfterLoadSave::KeepTheFile;
            ProcessAfterLoadLocalData();
        },
        [this] { Save(); },
    });
}

void SettingController::Destroy()
{
    Save();
    _disposable.Dispose();
}

void SettingController::OnToggleSound(const ToggleSoundEvent& event)
{
    if (_locaData) {
        _locaData->isSoundOn = event.IsOn;
        SaveUserChange();
    }
}

void SettingController::OnToggleFlash(const ToggleFlashEvent& event)
{
    if (_locaData) {
        _locaData->isFlashOn = event.IsOn;
        SaveUserChange();
    }
}

void SettingController::OnToggleVibrate(const ToggleVibrateEvent& event)
{
    if (_locaData) {
        _locaData->isVibrateOn = event.IsOn;
        SaveUserChange();
    }
}

bool SettingController::IsSoundOn() const
{
    return Current().isSoundOn;
}

bool SettingController::IsVibrateOn() const
{
    return Current().isVibrateOn;
}

bool SettingController::IsFlashOn() const
{
    return Current().isFlashOn;
}

bool SettingController::IsShowRatingPopup() const
{
    return Current().isShowRatePopup;
}

void SettingController::SetIsShowRatingPopup(bool value)
{
    Change(&SettingData::isShowRatePopup, value);
}

bool SettingController::IsShowTutHome() const
{
    return Current().isShowTutHome;
}

void SettingController::SetIsShowTutHome(bool value)
{
    Change(&SettingData::isShowTutHome, value);
}

const SettingData& SettingController::Current() const
{
    // Static, so the returned reference stays valid when there is no record.
    static const SettingData defaults;
    return _locaData ? *_locaData : defaults;
}

// The record is dereferenced unchecked here: RunLoadRule adopts a loaded record or calls
// useDefaults before it runs this step.
void SettingController::ProcessAfterLoadLocalData()
{
    _alreadyInitialized = true;
    // The same mute as the settings popup's sound toggle: with sound saved
    // off every sound starts silent, the track player's too, and switching
    // sound on in the popup brings every sound back.
    host::SoundManager::SetMuted(!_locaData->isSoundOn);
    // Published last, so receivers find the record filled and the mute applied.
    host::MessageBroker::Default().Publish(LoadingEvents { LoadingKey::SettingData });
}

void SettingController::Save() const
{
    if (_locaData && !_keepUnreadFile) {
        host::SaveFile::Save(GameConstants::SETTING_FILE_PATH, *_locaData);
    }
}

void SettingController::SaveUserChange()
{
    // Cleared first, because Save tests it. After a failed read, SetIsShowTutHome(true) changes
    // memory only; a later flash toggle then writes the whole record, that earlier change
    // included.
    _keepUnreadFile = false;
    Save();
}

} // namespace prankcall
