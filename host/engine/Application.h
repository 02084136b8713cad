#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host {

class Engine;

// The application services: the frame rate it asks for, whether it plays,
// the URLs it opens and the deep links it is opened with.
class Application {
public:
    static int TargetFrameRate();
    static void SetTargetFrameRate(int frameRate);
    static bool IsPlaying();
    static void SetIsPlaying(bool playing);

    // Opening a URL is recorded and handed to the listeners.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedURLs();

    // The URL the app was opened with, and the event for deep links that
    // arrive while it runs.
    static const std::string& AbsoluteURL();
    static void SetAbsoluteURL(std::string url);
    static int AddDeepLinkListener(std::function<void(const std::string&)> listener);
    static void RemoveDeepLinkListener(int id);
    static void ActivateDeepLink(const std::string& url);

    static int AddOpenURLListener(std::function<void(const std::string&)> listener);
    static void RemoveOpenURLListener(int id);
    static int AddFrameRateListener(std::function<void(int)> listener);
    static void RemoveFrameRateListener(int id);

private:
    friend class Engine;
    static void Reset();
};

} // namespace host
