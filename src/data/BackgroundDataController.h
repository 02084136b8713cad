#pragma once

#include "host/messaging/DisposableBag.h"
#include "host/messaging/Subscription.h"
#include "src/data/BackgroundRecords.h"
#include "src/data/IDataLoader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace prankcall {

// The background service: the background catalogue, the unlocked
// backgrounds and the selection, stored in "bg.data". Start loads the
// catalogue, then the file, and subscribes to the picker's two requests.
//
// Until Start has loaded the catalogue and the record, the queries answer
// nothing, no background counts as unlocked, the selection reads 0, and
// changes (requests included) are dropped. Every change is the user's: it is
// saved even over a file that could not be read at launch, which the load
// leaves as it is.
class BackgroundDataController : public IDataLoader {
public:
    void Start() override;
    // Drops the subscriptions made by Start; does not save.
    void Destroy() override;

    // The setter saves, without a message.
    int32_t CurrentBackground() const;
    void SetCurrentBackground(int32_t value);

    // The catalogue's list, shared with the service; null before the load.
    std::shared_ptr<const std::vector<BackgroundConfig>> GetBackgroundConfigs() const;
    bool IsBackgroundUnlocked(int32_t bgId) const;
    // The first entry with the id, in list order; null when there is none.
    std::shared_ptr<const BackgroundConfig> GetBackgroundConfig(int32_t id) const;

    void OnSelectBackground(const SelectBackground& event);
    void UnlockBg(const UnlockBackground& event);

private:
    void OnCatalogueLoaded(std::shared_ptr<const BackgroundDatabase> database);
    void LoadLocalData();
    void ProcessAfterLoadLocalData();
    // Saves, unless the file could not be read and the user has not changed
    // anything since.
    void Save() const;
    void SaveUserChange();

    std::optional<BgLocalData> _localData;
    bool _keepUnreadFile = false;
    std::shared_ptr<const BackgroundDatabase> _backgroundDatabase;
    std::optional<std::set<int32_t>> _bgIdUnlocked;
    std::unique_ptr<host::DisposableBag> _compositeDisposable;
    host::Subscription _catalogueLoad;
};

} // namespace prankcall
