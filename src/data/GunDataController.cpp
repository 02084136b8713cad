/*
 * Keeps the character and mode catalogues together with the saved record of unlocked and used
 * characters. Start loads both catalogues; once both are in, the remote lock is applied, the set
 * of unlocked keys is filled from the catalogue, and the save file's unlocks are added before the
 * loading event goes out. Use marks come through the message hub and unlocks through a direct
 * call; both are dropped until the record exists and are saved at once afterwards. The mutex
 * guards that record, and methods ending in Locked expect it to be held.
 */
#include "src/data/GunDataController.h"

#include "host/engine/Log.h"
#include "host/messaging/IMessageHub.h"
#include "host/messaging/MessageBroker.h"
#include "host/messaging/Observable.h"
#include "host/messaging/WhenAll.h"
#include "host/savefile/SaveFile.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/IntegerList.h"
#include "src/core/LoadingEvents.h"
#include "src/core/ObservableExt.h"
#include "src/core/ServiceLocator.h"
#include "src/core/UseGunEvent.h"
#include "src/data/LocalRecordFile.h"
#include "src/data/UnlockGunEvent.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace prankcall {

namespace {

constexpr std::string_view kRewardedListKey = "enable_rewarded_list";

template<class T> using Asset = std::shared_ptr<const T>;

host::Routine LoadSoundDatabase(host::Observer<Asset<SoundDatabase>> observer, const host::CancellationToken&)
{
    return ObservableExt::LoadResourceAsync<SoundDatabase>(
        std::string(GameConstants::SOUND_DATABASE_FILE_PATH), std::move(observer));
}

host::Routine LoadModeSoundData(host::Observer<Asset<ModeSoundData>> observer, const host::CancellationToken&)
{
    return ObservableExt::LoadResourceAsync<ModeSoundData>(
        std::string(GameConstants::SOUNDMODE_DATA_FILE_PATH), std::move(observer));
}

// The stream's end only, for joining; the asset goes to `slot`.
template<class T> host::Observable<host::Unit> KeepIn(host::Observable<Asset<T>> source, std::shared_ptr<Asset<T>> slot)
{
    // Reducing each typed load to a unit stream lets loads of different asset types go into the
    // one vector that WhenAll joins.
    return host::Observable<host::Unit>::Create([source, slot](const host::Observer<host::Unit>& observer) {
        return source.Subscribe(
            [slot, observer](const Asset<T>& asset) {
                *slot = asset;
                // The slot is filled before the unit is passed on, so the joined subscriber finds
                // the asset in place.
                observer.OnNext({});
            },
            [observer](std::exception_ptr error) { observer.OnError(std::move(error)); },
            [observer] { observer.OnCompleted(); });
    });
}

} // namespace

// Subscribes before Start, so the hub must already be registered. The callback holds `this`, which
// means the subscription must not outlive the object.
GunDataController::GunDataController()
{
    const auto hub = ServiceLocator::Instance().Resolve<host::IMessageHub>();
    if (!hub) {
        throw std::logic_error("GunDataController needs the message hub registered first");
    }
    _useGunToken = hub->Subscribe<UseGunEvent>([this](const UseGunEvent& event) { OnUseGun(event); });
}

void GunDataController::Start()
{
    // The slots are shared with the callback because the loads may finish after Start has
    // returned.
    auto sounds = std::make_shared<Asset<SoundDatabase>>();
    auto modes = std::make_shared<Asset<ModeSoundData>>();
    std::vector<host::Observable<host::Unit>> loads {
        KeepIn(host::Observable<Asset<SoundDatabase>>::FromRoutine(&LoadSoundDatabase), sounds),
        KeepIn(host::Observable<Asset<ModeSoundData>>::FromRoutine(&LoadModeSoundData), modes),
    };
    _catalogueLoad = host::WhenAll(std::move(loads)).Subscribe([this, sounds, modes](const std::vector<host::Unit>&) {
        OnCataloguesLoaded(*sounds, *modes);
    });
}

void GunDataController::Destroy()
{
    std::lock_guard lock(_mutex);
    SaveLocked();
}

// The key under which unlocks and uses are stored: type value 1 with id 4 gives 39. Types stay
// apart for ids from 0 to 34. Unsigned arithmetic makes an oversized id wrap instead of being
// undefined overflow. Saved files hold these keys, so changing the formula would detach existing
// records from their characters.
int32_t GunDataController::SoundId(SoundType type, int32_t id)
{
    const auto key = static_cast<uint32_t>(static_cast<int32_t>(type)) * 35U + static_cast<uint32_t>(id);
    return static_cast<int32_t>(key);
}

GunDataController::SoundList GunDataController::GetSoundByType(SoundType type) const
{
    if (!_soundDatabase) {
        return nullptr;
    }
    switch (type) {
    case SoundType::FAKECALLVIDEO:
        // This pointer aims at the list but shares ownership of the whole database, so a caller's
        // list stays valid even if the service later replaces its catalogue.
        return { _soundDatabase, &_soundDatabase->fakeVideoCallData };
    case SoundType::FAKEMESSAGE:
        return { _soundDatabase, &_soundDatabase->fakeMessageData };
    case SoundType::ADS:
        // There is no list for this type, so the answer is null, as it is before the load.
        break;
    }
    return nullptr;
}

GunDataController::SoundList GunDataController::GetSoundByType(int32_t id) const
{
    // The random popup numbers its views the other way round from SoundType.
    switch (id) {
    case 1:
        return GetSoundByType(SoundType::FAKECALLVIDEO);
    case 0:
        return GetSoundByType(SoundType::FAKEMESSAGE);
    default:
        return nullptr;
    }
}

GunDataController::SoundList GunDataController::GetFakeMessageData(int32_t id) const
{
    return GetSoundByType(id);
}

std::shared_ptr<const std::vector<ModeSound>> GunDataController::GetModeSound() const
{
    if (!_modeSoundData) {
        return nullptr;
    }
    return { _modeSoundData, &_modeSoundData->modeSounds };
}

// Looks in the merged set, which holds the characters free in the catalogue and those unlocked in
// the record. Before the load the set is empty and the answer is false.
bool GunDataController::IsGunUnlocked(SoundType type, int32_t gunId) const
{
    return _soundIdUnlocked.contains(SoundId(type, gunId));
}

bool GunDataController::IsGunUsed(SoundType type, int32_t gunId) const
{
    std::lock_guard lock(_mutex);
    if (!_saveGameData || !_saveGameData->gunUsed) {
        return false;
    }
    const bool* used = _saveGameData->gunUsed->Find(SoundId(type, gunId));
    // A key stored with false counts as unused, the same as an absent one.
    return used != nullptr && *used;
}

void GunDataController::OnUnlockNewGun(SoundType type, int32_t gunId)
{
    {
        std::lock_guard lock(_mutex);
        if (!_saveGameData) {
            return;
        }
        const int32_t key = SoundId(type, gunId);
        _saveGameData->gunIdUnlocked.push_back(key);
        _soundIdUnlocked.insert(key);
        SaveUserChangeLocked();
    }
    // Published after the lock is released: a subscriber that calls IsGunUsed from inside Publish
    // would otherwise wait for a mutex its own thread holds.
    host::MessageBroker::Default().Publish(UnlockGunEvent {});
}

void GunDataController::OnUseGun(const UseGunEvent& event)
{
    std::lock_guard lock(_mutex);
    if (!_saveGameData) {
        return;
    }
    // A record may come without the map of uses, so the first mark creates it.
    auto& used = _saveGameData->gunUsed ? *_saveGameData->gunUsed : _saveGameData->gunUsed.emplace();
    used[SoundId(event.FakeType, event.fakeId)] = true;
    SaveUserChangeLocked();
}

void GunDataController::OnCataloguesLoaded(const Asset<SoundDatabase>& sounds, Asset<ModeSoundData> modes)
{
    if (!sounds || !modes) {
        // Without both catalogues the service stays unloaded and its file untouched.
        DLog::LogError(std::string("Character catalogue \"")
            + std::string(sounds ? GameConstants::SOUNDMODE_DATA_FILE_PATH : GameConstants::SOUND_DATABASE_FILE_PATH)
            + "\" did not arrive");
        return;
    }
    // The remote lock changes entries in memory, so the service keeps its own copy.
    auto database = std::make_shared<SoundDatabase>(*sounds);
    _modeSoundData = std::move(modes);
    // Both collections are rebuilt from the new catalogue, so nothing from an earlier load
    // remains.
    _idToSound.clear();
    _soundIdUnlocked.clear();
    // Must come before the loop below, which copies the unlock flags into the set; a later lock
    // would have no effect on it.
    ApplyRemoteLock(*database);
    for (const auto* list : { &database->fakeVideoCallData, &database->fakeMessageData }) {
        for (const SoundConfig& config : *list) {
            const int32_t key = SoundId(config.type, config.id);
            _idToSound.insert_or_assign(key, config);
            if (GameConstants::IS_TEST || config.unlock) {
                _soundIdUnlocked.insert(key);
            }
        }
    }
    _soundDatabase = std::move(database);
    LoadLocalData();
}

// Clears the catalogue's unlock flag at the listed positions, which are indexes into the
// video-call list and not character ids. It never unlocks anything, and an empty value leaves the
// catalogue as it is. A character the user has already unlocked stays available, because the
// record's keys are added afterwards.
void GunDataController::ApplyRemoteLock(SoundDatabase& database)
{
    const std::string list = GameSingleton::RequireBridge("reading \"" + std::string(kRewardedListKey) + "\"")
                                 .GetRemoteConfigStringValue(std::string(kRewardedListKey));
    if (list.empty()) {
        return;
    }
    auto& calls = database.fakeVideoCallData;
    for (const std::size_t position : IntegerList::Positions(list, calls.size(), kRewardedListKey, "video-call list")) {
        calls[position].unlock = false;
    }
}

void GunDataController::LoadLocalData()
{
    const auto file = GameConstants::SAVE_GAME_FILE_PATH;
    // Held through the load, so that a mark arriving meanwhile waits for the record.
    std::unique_lock lock(_mutex);
    // The callbacks use the record without locking and capture `lock` by reference, so they rely
    // on running in this thread before RunLoadRule returns.
    RunLoadRule(LoadRule<SaveGameData> {
        file,
        "LoadLocalData -1",
        BadFile::LeaveToTheStep,
        [this](SaveGameData&& loaded) { _saveGameData = std::move(loaded); },
        [this] { _saveGameData.emplace(); },
        [this, &lock](AfterLoadSave save) {
            // Set before the step runs, because the save that ends the step depends on it.
            _keepUnreadFile = save == AfterLoadSave::KeepTheFile;
            ProcessAfterLoadLocalData(lock);
        },
        [this] { SaveLocked(); },
    });
}

// Enters and leaves with the lock held, also when a subscriber throws, but releases it while the
// loading event is published.
void GunDataController::ProcessAfterLoadLocalData(std::unique_lock<std::mutex>& lock)
{
    DLog::Log("ProcessAfterLoadLocalData");
    if (!_saveGameData) {
        _saveGameData.emplace();
    }
    if (_saveGameData->gunUsed) {
        DLog::Log("LoadLocalData 2");
    }
    DLog::Log("LoadLocalData 3");
    for (const int32_t key : _saveGameData->gunIdUnlocked) {
        _soundIdUnlocked.insert(key);
    }
    // Subscribers may call back into methods that take this mutex, which cannot be locked twice by
    // one thread.
    lock.unlock();
    try {
        host::MessageBroker::Default().Publish(LoadingEvents { LoadingKey::GunData });
    } catch (...) {
        // The callers further up expect to own the lock again, even while the exception travels
        // through them.
        lock.lock();
        throw;
    }
    lock.lock();
    // Use marks may have arrived while the lock was free; this writes the record as it now stands,
    // with them included.
    SaveLocked();
}

// The caller must hold the mutex. Does nothing before the record is loaded or while an unreadable
// file is being kept.
void GunDataController::SaveLocked() const
{
    if (_saveGameData && !_keepUnreadFile) {
        host::SaveFile::Save(GameConstants::SAVE_GAME_FILE_PATH, *_saveGameData);
    }
}

void GunDataController::SaveUserChangeLocked()
{
    // Cleared before saving, or this very change would be held back; later saves, the one in
    // Destroy included, then go through as well.
    _keepUnreadFile = false;
    SaveLocked();
}

} // namespace prankcall
