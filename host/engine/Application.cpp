#include "host/engine/Application.h"

#include "host/engine/HookGuard.h"
#include "host/engine/Trace.h"

#include <map>
#include <string>

namespace host {

namespace {

constexpr int DefaultFrameRate = 30;

template<class F> struct Listeners {
    std::map<int, F> entries;
    int next = 1;
    int Add(F f)
    {
        entries.emplace(next, std::move(f));
        return next++;
    }
    template<class... A> void Raise(const A&... args)
    {
        auto copy = entries;
        for (auto& entry : copy) {
            auto& listener = entry.second;
            RunHook("listener", [&] { listener(args...); });
        }
    }
};

struct ApplicationState {
    int targetFrameRate = DefaultFrameRate;
    bool isPlaying = true;
    std::vector<std::string> openedURLs;
    std::string absoluteURL;
    Listeners<std::function<void(const std::string&)>> deepLinkListeners;
    Listeners<std::function<void(const std::string&)>> openURLListeners;
    Listeners<std::function<void(int)>> frameRateListeners;
};

ApplicationState& State()
{
    static ApplicationState state;
    return state;
}

} // namespace

int Application::TargetFrameRate()
{
    return State().targetFrameRate;
}

void Application::SetTargetFrameRate(int frameRate)
{
    if (State().targetFrameRate != frameRate) {
        Trace::Add("frame", "rate " + std::to_string(frameRate));
    }
    State().targetFrameRate = frameRate;
    State().frameRateListeners.Raise(frameRate);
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
    State().openURLListeners.Raise(url);
}

const std::vector<std::string>& Application::OpenedURLs()
{
    return State().openedURLs;
}

const std::string& Application::AbsoluteURL()
{
    return State().absoluteURL;
}

void Application::SetAbsoluteURL(std::string url)
{
    State().absoluteURL = std::move(url);
}

int Application::AddDeepLinkListener(std::function<void(const std::string&)> listener)
{
    return State().deepLinkListeners.Add(std::move(listener));
}

void Application::RemoveDeepLinkListener(int id)
{
    State().deepLinkListeners.entries.erase(id);
}

void Application::ActivateDeepLink(const std::string& url)
{
    State().absoluteURL = url;
    State().deepLinkListeners.Raise(url);
}

int Application::AddOpenURLListener(std::function<void(const std::string&)> listener)
{
    return State().openURLListeners.Add(std::move(listener));
}

void Application::RemoveOpenURLListener(int id)
{
    State().openURLListeners.entries.erase(id);
}

int Application::AddFrameRateListener(std::function<void(int)> listener)
{
    return State().frameRateListeners.Add(std::move(listener));
}

void Application::RemoveFrameRateListener(int id)
{
    State().frameRateListeners.entries.erase(id);
}

void Application::Reset()
{
    State() = ApplicationState {};
}

} // namespace host
