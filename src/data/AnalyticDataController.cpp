/*
 * Keeps the usage counters in memory and writes the whole record after each change. Start hands
 * RunLoadRule the callbacks that fill the record, run the after-load step and save. That step
 * counts the launch, reports a first one and sets the interstitials through the bridge. Getters go
 * through Current, and changes end in SaveUserChange, which lifts the guard that Save checks.
 */
#include "src/data/AnalyticDataController.h"

#include "host/savefile/SaveFile.h"
#include "src/bridge/AnalyticHelper.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/data/LocalRecordFile.h"

#include <limits>
#include <map>
#include <stdexcept>

namespace prankcall {

namespace {

// The counts come from a file that may have been edited: raising one must
// not overflow.
int32_t Raised(int32_t count)
{
    // The largest value is returned as it is, since adding one to it would be undefined behaviour.
    return count == std::numeric_limits<int32_t>::max() ? count : count + 1;
}

// An unseen id enters the map at 1, which already counts this use; a known id at 3 goes to 4.
void Raise(std::map<int32_t, int32_t>& counts, int32_t id)
{
    auto [entry, added] = counts.try_emplace(id, 1);
    if (!added) {
        entry->second = Raised(entry->second);
    }
}

int32_t CountOf(const std::map<int32_t, int32_t>& counts, int32_t id)
{
    // Looked up with find, since operator[] would add a zero entry that the next save would write.
    const auto found = counts.find(id);
    return found == counts.end() ? 0 : found->second;
}

} // namespace

void AnalyticDataController::Start()
{
    RunLoadRule(LoadRule<AnalyticData> {
        GameConstants::ANALYTIC_DATA_FILE_PATH,
        "LoadLocalData",
        BadFile::SaveDefaults,
        [this](AnalyticData&& loaded) { _analyticData = std::move(loaded); },
        [this] { _analyticData.emplace(); },
        [this](AfterLoadSave save) {
            // Stored before the step runs, so that a later Save already respects it.
            _keepUnreadFile = save == AfterLoadSave::KeepTheFile;
            ProcessAfterLoadLocalData();
        },
        [this] { Save(); },
    });
}

void AnalyticDataController::Destroy()
{
    // This save also carries the raised launch count to the file when no counter changed during
    // the run.
    Save();
}

int32_t AnalyticDataController::OpenCount() const
{
    return Current().openCount;
}

int32_t AnalyticDataController::CountCall() const
{
    return Current().countCall;
}

// Overwrites the total with the value given, as the other setters do; the cap in Raised applies to
// the per-id counts and the launch count.
void AnalyticDataController::SetCountCall(int32_t value)
{
    Change(&AnalyticData::countCall, value);
}

int32_t AnalyticDataController::CountMessage() const
{
    return Current().countMessage;
}

void AnalyticDataController::SetCountMessage(int32_t value)
{
    Change(&AnalyticData::countMessage, value);
}

int32_t AnalyticDataController::CountCallEnded() const
{
    return Current().countCallEnded;
}

void AnalyticDataController::SetCountCallEnded(int32_t value)
{
    Change(&AnalyticData::countCallEnded, value);
}

int32_t AnalyticDataController::CompletedLevel() const
{
    return Current().completedLevel;
}

void AnalyticDataController::SetCompletedLevel(int32_t value)
{
    Change(&AnalyticData::completedLevel, value);
}

bool AnalyticDataController::IsPassFirstGameplay() const
{
    return Current().isPassFirstGameplay;
}

void AnalyticDataController::SetIsPassFirstGameplay(bool value)
{
    Change(&AnalyticData::isPassFirstGameplay, value);
}

// Raises the count for this id alone; the total in countCall is set separately through
// SetCountCall.
void AnalyticDataController::OnShowCallingView(int32_t id)
{
    if (_analyticData) {
        Raise(_analyticData->countCallxxx, id);
        SaveUserChange();
    }
}

int32_t AnalyticDataController::GetCharacterCallCount(int32_t id) const
{
    return CountOf(Current().countCallxxx, id);
}

void AnalyticDataController::OnShowMessageView(int32_t id)
{
    if (_analyticData) {
        Raise(_analyticData->countMessagexxx, id);
        SaveUserChange();
    }
}

int32_t AnalyticDataController::GetCharaterMessageCount(int32_t id) const
{
    return CountOf(Current().countMessagexxx, id);
}

const AnalyticData& AnalyticDataController::Current() const
{
    // Static because a reference to it is returned and must outlive the call.
    static const AnalyticData defaults;
    return _analyticData ? *_analyticData : defaults;
}

// Needs a record in place: it is dereferenced without a check, so a load callback must have filled
// it first.
void AnalyticDataController::ProcessAfterLoadLocalData()
{
    // Not saved here: the raised count reaches the file with the next save.
    const int32_t counted = _analyticData->openCount;
    _analyticData->openCount = Raised(counted);
    // Tests the count from before the raise: a stored 0 becomes 1 and is reported, a stored 4
    // becomes 5 and is not. AnalyticHelper must be registered by then, or Resolve throws and the
    // bridge is not reached.
    if (counted == 0) {
        ServiceLocator::Instance().Resolve<AnalyticHelper>()->FirstOpenEvent();
    }
    IZelvoBridge& bridge = GameSingleton::RequireBridge("switching interstitials");
    // Interstitials stay off on the native side until a first call or chat.
    if (_analyticData->isPassFirstGameplay) {
        bridge.EnableAdsInter();
    } else {
        bridge.DisableAdsInter();
    }
}

void AnalyticDataController::Save() const
{
    if (_analyticData && !_keepUnreadFile) {
        host::SaveFile::Save(GameConstants::ANALYTIC_DATA_FILE_PATH, *_analyticData);
    }
}

void AnalyticDataController::SaveUserChange()
{
    // Cleared before the call, or Save would still hold back and the change would stay in memory.
    _keepUnreadFile = false;
    Save();
}

} // namespace prankcall
