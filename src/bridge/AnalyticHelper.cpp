/*
 * Turns moments in the app into named analytics events. Each event operation builds a name and at
 * most one parameter as text and hands both to Send, which gets the bridge from the root object,
 * notes the event on the host trace and passes it to the bridge. Events that concern one character
 * or one completed level carry the number in the event name itself, so each number counts as an
 * event of its own.
 */
#include "src/bridge/AnalyticHelper.h"

#include "host/engine/Trace.h"
#include "src/bridge/Serializer.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"

namespace prankcall {

namespace {

// The explicit copy is needed because a string_view does not convert to the std::string that Send
// takes.
std::string Name(std::string_view constant)
{
    return std::string(constant);
}

// The number follows the prefix directly, so any separator has to be part of the constant.
std::string Name(std::string_view prefix, int32_t number)
{
    return std::string(prefix) + std::to_string(number);
}

EventData One(std::string_view parameter, std::string value)
{
    return { { std::string(parameter), std::move(value) } };
}

} // namespace

// The bridge is fetched first, so if that throws, the trace shows no event. The trace entry comes
// before LogEvent, so an event whose native call throws still appears there.
void AnalyticHelper::Send(const std::string& eventName, const EventData& eventData)
{
    IZelvoBridge& bridge = GameSingleton::RequireBridge("sending \"" + eventName + "\"");
    host::Trace::Add("analytics", eventName + " " + Serializer::Serialize(eventData));
    bridge.LogEvent(eventName, eventData);
}

void AnalyticHelper::OpenViewEvent(const std::string& sceneName)
{
    Send(Name(GameConstants::EVENT_OPEN_SCENE), One(GameConstants::PARAM_NAME, sceneName));
}

void AnalyticHelper::FirstOpenEvent()
{
    DLog::Log("FirstOpenEvent ===========>>>>>>>>>>>>>>");
    Send(Name(GameConstants::EVENT_FIRST_OPEN_GAME), {});
}

void AnalyticHelper::UnlockGunEvent(const std::string& gunName)
{
    Send(Name(GameConstants::EVENT_UNLOCK_GUN), One(GameConstants::PARAM_NAME, gunName));
}

void AnalyticHelper::UseGunEvent(const std::string& gunName)
{
    Send(Name(GameConstants::EVENT_USE_GUN), One(GameConstants::PARAM_NAME, gunName));
}

void AnalyticHelper::ReloadGunEvent(const std::string& gunName)
{
    Send(Name(GameConstants::EVENT_RELOAD_GUN), One(GameConstants::PARAM_NAME, gunName));
}

void AnalyticHelper::RateGameEvent(int32_t star)
{
    Send(Name(GameConstants::EVENT_RATE_GAME), One(GameConstants::PARAM_STAR, std::to_string(star)));
}

void AnalyticHelper::CountCallEvent(int32_t countCall)
{
    Send(Name(GameConstants::EVENT_COUNT_CALL), One(GameConstants::PARAM_COUNT_CALL, std::to_string(countCall)));
}

// The id goes into the name and the count into the parameter: id 3 with count 5 sends the prefix
// followed by 3, with the value "5".
void AnalyticHelper::CountCallingCharacterEvent(int32_t idCharater, int32_t countCallView)
{
    Send(Name(GameConstants::EVENT_COUNT_CALL_CHARACTER, idCharater),
        One(GameConstants::PARAM_COUNT_CALL, std::to_string(countCallView)));
}

void AnalyticHelper::CountMessageEvent(int32_t countMessage)
{
    Send(Name(GameConstants::EVENT_COUNT_MESSAGE), One(GameConstants::PARAM_COUNT_MESS, std::to_string(countMessage)));
}

void AnalyticHelper::CountMessageCharacterEvent(int32_t idCharater, int32_t countMessageView)
{
    Send(Name(GameConstants::EVENT_COUNT_CHARACTER_MESSAGE, idCharater),
        One(GameConstants::PARAM_COUNT_MESS, std::to_string(countMessageView)));
}

void AnalyticHelper::CompletedLevel(int32_t completedLevel)
{
    // The level becomes part of the event name, so this range also bounds the number of distinct
    // names: 20 is still sent, 0 and 21 are dropped silently.
    if (completedLevel < 1 || completedLevel > MAX_COMPLETED_LEVEL_EVENT) {
        return;
    }
    Send(Name(GameConstants::EVENT_COMPLETED_LEVEL, completedLevel),
        One(GameConstants::PARAM_COMPLETED_LEVEL, std::to_string(completedLevel)));
}

} // namespace prankcall
