/*
 * Holds the application's settings and URLs in process-wide state and tells listeners when the
 * frame rate is set, a URL is opened or a deep link arrives. Each of these calls stores its value
 * before raising the listeners, so a listener that reads it back gets the new one. The frame rate
 * lives outside the shared struct, so Reset has to restore both.
 */
#include "host/engine/Application.h"

#include "host/engine/HookGuard.h"
#include "host/engine/ListenerRegistry.h"
#include "host/engine/Trace.h"

#include <string>

namespace host {

namespace {

constexpr int DefaultFrameRate = 30;

// A listener that throws is logged and the others still run.
template<class... Args, class... Values>
void RaiseGuarded(const ListenerRegistry<Args...>& listeners, const Values&... values)
{
    // The inner lambda binds the values, so RunHook gets a callable without arguments and guards
    // one listener at a time.
    listeners.RaiseWith([&](const auto& listener) { RunHook("listener", [&] { listener(values...); }); });
}

struct ApplicationState {
    bool isPlaying = true;
    std::vector<std::string> openedURLs;
    std::string absoluteURL;
    ListenerRegistry<const std::string&> deepLinkListeners;
    ListenerRegistry<const std::string&> openURLListeners;
    ListenerRegistry<int> frameRateListeners;
};

ApplicationState& State()
{
    // Built on first use, so callers do not depend on the order in which static objects are
    // initialised.
    static ApplicationState state;
    return state;
}

// Apart from the rest, and initialised at compile time: the frame loop reads
// it every frame.
constinit int targetFrameRate = DefaultFrameRate;

} // namespace

int Application::TargetFrameRate()
{
    return targetFrameRate;
}

void Application::SetTargetFrameRate(int frameRate)
{
    // Only a change is traced, but the listeners are raised on every call: setting 30 while it is
    // 30 adds no trace entry and still notifies.
    if (targetFrameRate != frameRate) {
        Trace::Add("frame", "rate " + std::to_string(frameRate));
    }
    targetFrameRate = frameRate;
    RaiseGuarded(State().frameRateListeners, frameRate);
}

bool Application::IsPlaying()
{
    return State().isPlaying;
}

void Application::SetIsPlaying(bool playing)
{
    State().isPlaying = playing;
}

void Application::OpenURL(const std::string& url)
{
    State().openedURLs.push_back(url);
    RaiseGuarded(State().openURLListeners, url);
}

const std::vector<std::string>& Application::OpenedURLs()
{
    // This is the live list, so a later OpenURL may move its elements and a Reset empties it.
    return State().openedURLs;
}

const std::string& Application::AbsoluteURL()
{
    return State().absoluteURL;
}

void Application::SetAbsoluteURL(std::string url)
{
    // Stores the URL without raising the deep link listeners; ActivateDeepLink does both.
    State().absoluteURL = std::move(url);
}

int Application::AddDeepLinkListener(std::function<void(const std::string&)> listener)
{
    return State().deepLinkListeners.Add(std::move(listener));
}

void Application::RemoveDeepLinkListener(int id)
{
    State().deepLinkListeners.Remove(id);
}

void Application::ActivateDeepLink(const std::string& url)
{
    State().absoluteURL = url;
    RaiseGuarded(State().deepLinkListeners, url);
}

int Application::AddOpenURLListener(std::function<void(const std::string&)> listener)
{
    return State().openURLListeners.Add(std::move(listener));
}

void Application::RemoveOpenURLListener(int id)
{
    State().openURLListeners.Remove(id);
}

int Application::AddFrameRateListener(std::function<void(int)> listener)
{
    return State().frameRateListeners.Add(std::move(listener));
}

void Application::RemoveFrameRateListener(int id)
{
    State().frameRateListeners.Remove(id);
}

void Application::Reset()
{
    // Drops the listeners along with the URLs and sets isPlaying back to true. The frame rate is
    // then assigned directly, with no trace entry or notification.
    State() = ApplicationState {};
    targetFrameRate = DefaultFrameRate;
}

} // namespace host
