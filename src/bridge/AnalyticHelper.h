#pragma once

#include "src/bridge/IZelvoBridge.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace prankcall {

// The app's analytics events: each operation names the event, fills its
// parameters (numbers as decimal text) and sends it at once through the root
// object's bridge. Stateless.
class AnalyticHelper {
public:
    void OpenViewEvent(const std::string& sceneName);
    void FirstOpenEvent();
    void UnlockGunEvent(const std::string& gunName);
    void UseGunEvent(const std::string& gunName);
    void ReloadGunEvent(const std::string& gunName);
    void RateGameEvent(int32_t star);
    void CountCallEvent(int32_t countCall);
    void CountCallingCharacterEvent(int32_t idCharater, int32_t countCallView);
    void CountMessageEvent(int32_t countMessage);
    void CountMessageCharacterEvent(int32_t idCharater, int32_t countMessageView);
    // Sent only for 1 to 20; the count itself goes on growing elsewhere.
    void CompletedLevel(int32_t completedLevel);

    static constexpr int32_t MAX_COMPLETED_LEVEL_EVENT = 20;

private:
    static void Send(const std::string& eventName, const EventData& eventData);
};

} // namespace prankcall
