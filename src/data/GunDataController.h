#pragma once

#include "host/messaging/Subscription.h"
#include "host/messaging/SubscriptionToken.h"
#include "src/data/IDataLoader.h"
#include "src/data/SaveGameData.h"
#include "src/data/SoundConfig.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace prankcall {

struct UseGunEvent;

// The character service: the call and chat catalogue and the mode tiles,
// which characters are unlocked (free in the catalogue or unlocked by the
// user, minus the video-call positions that "enable_rewarded_list" locks),
// and the unlocks and use marks of "savegame.data".
//
// Threads. Everything runs on the main thread except OnUseGun, which the
// hub delivers on its worker thread. The record, whose `gunUsed` is the use
// map, is guarded by one lock: the mark, the load, every main-thread change
// and query of the record, and each save taking its copy hold it, so a mark
// never runs beside any of them and the file ends holding every mark.
//
// Before the load has made the record, use marks and unlocks are dropped and
// the queries answer nothing or false. Unlocks and use marks are the user's:
// they are saved even over a file that could not be read at launch, which
// the load and the end of the run leave as it is.
class GunDataController : public IDataLoader {
public:
    // Subscribes OnUseGun to the hub registered in ServiceLocator.
    GunDataController();

    // Loads both catalogues, then "savegame.data"; the work may finish after
    // the call returns, once both catalogues have arrived.
    void Start() override;
    void Destroy() override;

    // The character key of a prank type and an id: type * 35 + id, wrapping
    // like 32-bit arithmetic.
    static int32_t SoundId(SoundType type, int32_t id);

    // A list of the catalogue, shared with the service; null for nothing.
    using SoundList = std::shared_ptr<const std::vector<SoundConfig>>;

    // FAKECALLVIDEO: the video-call list; FAKEMESSAGE: the chat list.
    SoundList GetSoundByType(SoundType type) const;
    // By the random popup's view index: 1 the video-call list, 0 the chat list.
    SoundList GetSoundByType(int32_t id) const;
    SoundList GetFakeMessageData(int32_t id) const;
    std::shared_ptr<const std::vector<ModeSound>> GetModeSound() const;

    bool IsGunUnlocked(SoundType type, int32_t gunId) const;
    bool IsGunUsed(SoundType type, int32_t gunId) const;

    // Appends the key (again when it is there already), saves and publishes
    // UnlockGunEvent on the broker.
    void OnUnlockNewGun(SoundType type, int32_t gunId);
    // The use mark; any thread.
    void OnUseGun(const UseGunEvent& event);

private:
    void OnCataloguesLoaded(
        const std::shared_ptr<const SoundDatabase>& sounds, std::shared_ptr<const ModeSoundData> modes);
    static void ApplyRemoteLock(SoundDatabase& database);
    void LoadLocalData();
    // Called and returns with `lock` held; releases it around the loading
    // message, whose receivers may call back.
    void ProcessAfterLoadLocalData(std::unique_lock<std::mutex>& lock);
    // With _mutex held. Saves, unless the file could not be read and the
    // user has not changed anything since.
    void SaveLocked() const;
    void SaveUserChangeLocked();

    mutable std::mutex _mutex;
    std::optional<SaveGameData> _saveGameData;
    // Guarded by _mutex, like the record.
    bool _keepUnreadFile = false;
    std::shared_ptr<SoundDatabase> _soundDatabase;
    std::shared_ptr<const ModeSoundData> _modeSoundData;
    std::map<int32_t, SoundConfig> _idToSound;
    std::set<int32_t> _soundIdUnlocked;
    host::Subscription _catalogueLoad;
    // Declared last, so destroyed first: ending it waits for a mark that the
    // worker is still running.
    host::SubscriptionToken _useGunToken;
};

} // namespace prankcall
