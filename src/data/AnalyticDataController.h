#pragma once

#include "src/data/AnalyticData.h"
#include "src/data/IDataLoader.h"

#include <cstdint>
#include <optional>

namespace prankcall {

// The usage counters of "analytic.data". Loading counts the launch, reports
// the first launch ever and switches interstitials on or off on the native
// side by the first-gameplay flag. No subscriptions, no loading message.
//
// Before Start has loaded the record, the counters read as the record's
// defaults and changes are dropped, so that nothing can overwrite a file
// that has not been read yet. A count raised at the largest 32-bit value
// stays there.
//
// Every change is the user's (a call or a chat made): it is saved even over
// a file that could not be read at launch, which the launch count and the
// end of the run leave as it is.
class AnalyticDataController : public IDataLoader {
public:
    // Loads "analytic.data" and finishes inside the call.
    void Start() override;
    void Destroy() override;

    // The launches, this one included once Start ran.
    int32_t OpenCount() const;

    // The setters save at once.
    int32_t CountCall() const;
    void SetCountCall(int32_t value);
    int32_t CountMessage() const;
    void SetCountMessage(int32_t value);
    int32_t CountCallEnded() const;
    void SetCountCallEnded(int32_t value);
    int32_t CompletedLevel() const;
    void SetCompletedLevel(int32_t value);
    bool IsPassFirstGameplay() const;
    void SetIsPassFirstGameplay(bool value);

    // Per video-call or chat character id: raise (and save) or read the count.
    void OnShowCallingView(int32_t id);
    int32_t GetCharacterCallCount(int32_t id) const;
    void OnShowMessageView(int32_t id);
    int32_t GetCharaterMessageCount(int32_t id) const;

private:
    const AnalyticData& Current() const;
    void ProcessAfterLoadLocalData();
    // Saves, unless the file could not be read and the user has not changed
    // anything since.
    void Save() const;
    void SaveUserChange();

    std::optional<AnalyticData> _analyticData;
    bool _keepUnreadFile = false;

    // Changes one field of the loaded record and saves it; nothing before the load.
    template<class V> void Change(V AnalyticData::*field, V value)
    {
        if (_analyticData) {
            (*_analyticData).*field = value;
            SaveUserChange();
        }
    }
};

} // namespace prankcall
