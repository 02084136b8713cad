/*
 * Serves the background catalogue and keeps the user's unlocks and selection. Start requests the
 * catalogue and subscribes to the two picker requests. When the catalogue arrives, its unlocked
 * entries seed _bgIdUnlocked, and then the user's record is loaded and its ids are merged in. The
 * set therefore answers for both sources, while the record holds just the ids that are saved.
 * Changes update memory, save, and, when they came as requests, publish a message.
 */
#include "src/data/BackgroundDataController.h"

#include "host/messaging/MessageBroker.h"
#include "host/messaging/Observable.h"
#include "host/savefile/SaveFile.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/LoadingEvents.h"
#include "src/core/ObservableExt.h"
#include "src/data/LocalRecordFile.h"

#include <string>

namespace prankcall {

namespace {

using DatabaseAsset = std::shared_ptr<const BackgroundDatabase>;

host::Routine LoadDatabase(host::Observer<DatabaseAsset> observer, const host::CancellationToken&)
{
    return ObservableExt::LoadResourceAsync<BackgroundDatabase>(
        std::string(GameConstants::BACKGROUND_DATABASE_FILE_PATH), std::move(observer));
}

} // namespace

void BackgroundDataController::Start()
{
    // The record is loaded from this callback, not from Start itself, because the unlocked set
    // needs the catalogue first.
    _catalogueLoad
        = host::Observable<DatabaseAsset>::FromRoutine(&LoadDatabase).Subscribe([this](const DatabaseAsset& database) {
              OnCatalogueLoaded(database);
          });
    _compositeDisposable = std::make_unique<host::DisposableBag>();
    auto& broker = host::MessageBroker::Default();
    // Both handlers capture this; the bag ties them to Destroy, which disposes it.
    broker.Receive<UnlockBackground>([this](const UnlockBackground& event) { UnlockBg(event); })
        .AddTo(*_compositeDisposable);
    broker.Receive<SelectBackground>([this](const SelectBackground& event) { OnSelectBackground(event); })
        .AddTo(*_compositeDisposable);
}

void BackgroundDataController::Destroy()
{
    if (_compositeDisposable) {
        _compositeDisposable->Dispose();
    }
}

int32_t BackgroundDataController::CurrentBackground() const
{
    // Before the load the answer comes from a default-built record, so it matches what a new user
    // would get.
    return _localData ? _localData->SelectedBackgroundId : BgLocalData {}.SelectedBackgroundId;
}

void BackgroundDataController::SetCurrentBackground(int32_t value)
{
    if (_localData) {
        _localData->SelectedBackgroundId = value;
        SaveUserChange();
    }
}

std::shared_ptr<const std::vector<BackgroundConfig>> BackgroundDataController::GetBackgroundConfigs() const
{
    if (!_backgroundDatabase) {
        return nullptr;
    }
    // Points at the list but shares ownership of the whole database, so the list stays valid for
    // as long as the caller holds the pointer, without a copy.
    return { _backgroundDatabase, &_backgroundDatabase->data };
}

bool BackgroundDataController::IsBackgroundUnlocked(int32_t bgId) const
{
    return _bgIdUnlocked && _bgIdUnlocked->contains(bgId);
}

std::shared_ptr<const BackgroundConfig> BackgroundDataController::GetBackgroundConfig(int32_t id) const
{
    if (_backgroundDatabase) {
        for (const auto& config : _backgroundDatabase->data) {
            if (config.id == id) {
                // Shares ownership of the database in the same way, so the entry cannot outlive
                // its storage.
                return { _backgroundDatabase, &config };
            }
        }
    }
    return nullptr;
}

void BackgroundDataController::OnSelectBackground(const SelectBackground& event)
{
    // Choosing the current background again ends here, with neither a save nor a message.
    if (!_localData || event.BackgroundId == _localData->SelectedBackgroundId) {
        return;
    }
    _localData->SelectedBackgroundId = event.BackgroundId;
    SaveUserChange();
    // Published after the record has changed, so a receiver that reads CurrentBackground gets the
    // new id.
    host::MessageBroker::Default().Publish(RefreshBackground {});
}

void BackgroundDataController::UnlockBg(const UnlockBackground& event)
{
    // Ids unlocked by the catalogue count too. With 1 from the catalogue and 4 from the record, a
    // request for 1 or 4 does nothing, while 7 is added and announced.
    if (!_localData || !_bgIdUnlocked || _bgIdUnlocked->contains(event.bgId)) {
        return;
    }
    _bgIdUnlocked->insert(event.bgId);
    // The set answers queries and the record's list goes to the file, so both must take the id.
    _localData->backgroundIdUnlocked.push_back(event.bgId);
    SaveUserChange();
    host::MessageBroker::Default().Publish(OnBackgroundUnlocked { event.bgId });
}

void BackgroundDataController::OnCatalogueLoaded(std::shared_ptr<const BackgroundDatabase> database)
{
    if (!database) {
        // Without its catalogue the service stays unloaded and its file untouched.
        DLog::LogError(std::string("Background catalogue \"")
            + std::string(GameConstants::BACKGROUND_DATABASE_FILE_PATH) + "\" did not arrive");
        return;
    }
    DLog::Log("Load Bg complete" + std::to_string(database->data.size()));
    _backgroundDatabase = std::move(database);
    // Starts from an empty set, so that it holds the catalogue's ids alone until the record is
    // merged.
    _bgIdUnlocked.emplace();
    for (const auto& config : _backgroundDatabase->data) {
        if (config.isUnlock) {
            _bgIdUnlocked->insert(config.id);
        }
    }
    LoadLocalData();
}

void BackgroundDataController::LoadLocalData()
{
    RunLoadRule(LoadRule<BgLocalData> {
        GameConstants::BACKGROUND_FILE_PATH,
        "LoadLocalData",
        BadFile::LeaveToTheStep,
        [this](BgLocalData&& loaded) { _localData = std::move(loaded); },
        [this] { _localData.emplace(); },
        [this](AfterLoadSave save) {
            // Must be set before the step, which ends in a save: with KeepTheFile that save then
            // writes nothing.
            _keepUnreadFile = save == AfterLoadSave::KeepTheFile;
            ProcessAfterLoadLocalData();
        },
        [this] { Save(); },
    });
}

void BackgroundDataController::ProcessAfterLoadLocalData()
{
    DLog::Log("ProcessAfterLoadLocalData");
    // The load may have left no record; defaults are put in place before the code below
    // dereferences it.
    if (!_localData) {
        _localData.emplace();
    }
    // The set absorbs repeated ids, and ids that the catalogue already unlocks.
    for (const int32_t id : _localData->backgroundIdUnlocked) {
        _bgIdUnlocked->insert(id);
    }
    // Sent once the record and the set are complete, so a receiver can query the service at once.
    host::MessageBroker::Default().Publish(LoadingEvents { LoadingKey::BackgroundData });
    Save();
}

void BackgroundDataController::Save() const
{
    if (_localData && !_keepUnreadFile) {
        host::SaveFile::Save(GameConstants::BACKGROUND_FILE_PATH, *_localData);
    }
}

void BackgroundDataController::SaveUserChange()
{
    // The user's change now outranks the unread file; without this reset, Save would skip the
    // write.
    _keepUnreadFile = false;
    Save();
}

} // namespace prankcall
