#pragma once

#include "host/messaging/SubscriptionToken.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace prankcall {

class IZelvoBridge;
class InterAdsCallback;
class VideoAdsCallback;

namespace Scipts::Services::AdsNative::Views {
class AdsNativeView;
} // namespace Scipts::Services::AdsNative::Views

// The one place through which screens and popups ask for ads. Interstitials
// and rewarded videos are requested under a request code with an optional
// continuation, which runs when the native side reports back with that code;
// banners come in the kind remote configuration gives each screen, and the
// rectangle ad in the configured kind. Built once at start-up; the five
// remote values it reads then are kept for the whole run. Main thread only.
class AdsHelper {
public:
    // What the facade asks of the popup side to tell the user that no
    // rewarded video is ready: fetch the popup by name, give it its title and
    // message terms and push it on the named stack at the base drawing order.
    // The popup stack and the message popup belong to the screen framework,
    // which sits above the bridge, so the composition of the app installs it.
    struct MessagePopupRequest {
        std::string_view popupName;
        std::string_view titleTerm;
        std::string_view messageTerm;
        int baseSortingOrder = 0;
        std::string_view stackName;
    };
    using MessagePopupPresenter = std::function<void(const MessagePopupRequest&)>;
    static void SetMessagePopupPresenter(MessagePopupPresenter presenter);

    static constexpr int MESSAGE_POPUP_BASE_SORTING_ORDER = 3276;
    static constexpr std::string_view MESSAGE_POPUP_STACK = "None";
    static constexpr std::size_t BANNER_TYPE_COUNT = 16;

    // Subscribes to the two ad callbacks on the registered hub and reads the
    // banner kinds of screens 1 to 4 and the rectangle-ad kind through
    // `bridge`. Every later bridge call goes through the root object's bridge.
    explicit AdsHelper(IZelvoBridge& bridge);
    ~AdsHelper();
    AdsHelper(const AdsHelper&) = delete;
    AdsHelper& operator=(const AdsHelper&) = delete;

    bool NativeInit() const { return _nativeInit; }

    // An empty `onFinishAction` is no continuation: one already stored under
    // the code stays.
    void ShowInterAds(int32_t requestCode, std::function<void()> onFinishAction = {});
    void ShowVideoAds(int32_t requestCode, std::function<void()> onFinishAction = {});

    void ShowBanner(int32_t screenCode);
    void HideBanner();
    void HideRectAndBanner();
    void ShowRectAds();
    void HideRectAds();
    void OnlyShowRectAds();
    int32_t GetBannerType(int32_t screenCode) const;
    void CacheLastAds();
    void ShowLastAds();
    void OnDestroy();

    void OnInterAdsCallback(const InterAdsCallback& data);
    void OnVideoAdsCallback(const VideoAdsCallback& data);

    bool IsBannerShowing() const { return _isBannerShowing; }
    int32_t CurrentBannerTypeShowing() const { return _currentBannerTypeShowing; }
    int32_t CurrentScreen() const { return _currentScreen; }
    int32_t MrecType() const { return _mrecType; }
    int32_t LastAdTypeShow() const { return _lastAdTypeShow; }

    // Set while the call-ended screen is up; the facade itself never reads it.
    bool IsInEndCallScreen = false;

private:
    friend class Scipts::Services::AdsNative::Views::AdsNativeView;
    friend struct AdsHelperAccess;

    struct PendingAction {
        std::function<void()> action;
        // Tells a continuation stored while an earlier one ran from the one that ran.
        uint64_t serial = 0;
    };

    static IZelvoBridge& Bridge();
    void StoreAction(int32_t requestCode, std::function<void()> onFinishAction);
    void RunAction(int32_t requestCode);
    void ShowNoVideoMessage();

    std::unordered_map<int32_t, PendingAction> requestIdToAction;
    std::vector<host::SubscriptionToken> _subscriptionTokens;
    bool _nativeInit = false;
    bool _isBannerShowing = false;
    int32_t _currentBannerTypeShowing = -1;
    int32_t _currentScreen = 0;
    std::array<int32_t, BANNER_TYPE_COUNT> _bannerTypes {};
    int32_t _mrecType = 0;
    int32_t _lastAdTypeShow = 0;
    uint64_t _nextSerial = 0;
};

} // namespace prankcall
