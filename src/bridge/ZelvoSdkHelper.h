#pragma once

#include "src/bridge/IZelvoBridge.h"
#include "src/core/PersistentSingleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prankcall {

// The object the native SDK calls back. It names its scene object
// ZelvoConstants::SDK_OBJECT_NAME, and each named callback turns its one
// text argument at once into a record on the hub or the broker. It also
// reads the deep links the app is opened with or receives, through a bridge
// of its own that keeps the referral code found in them.
class ZelvoSdkHelper : public PersistentSingleton<ZelvoSdkHelper> {
public:
    // Makes the receiver's own bridge; by default (and after an empty
    // factory) the default bridge (MakeDefaultBridge), wrapped in a
    // TracingBridge, which writes its trace. The composition of the app may choose
    // another, since a desktop has no SDK class to bind.
    using BridgeFactory = std::function<std::unique_ptr<IZelvoBridge>()>;
    static void SetBridgeFactory(BridgeFactory factory);

    // LOG_TAG opens the callbacks' log lines; REF_CODE_TAG the second line of
    // OnGetRefDataSuccess.
    static constexpr std::string_view LOG_TAG = "[ZelvoSdk]";
    static constexpr std::string_view REF_CODE_TAG = "[Ref]";

    ZelvoSdkHelper();
    ~ZelvoSdkHelper() override;

    // The callbacks the receiver takes, by the names the native side sends;
    // a message by another name reaches no callback.
    static std::vector<std::string_view> CallbackNames();

    IZelvoBridge* NativeBridge() const { return _zelvoBridge.get(); }

    void OnVideoAdFailed(const std::string& description);
    void OnVideoAdRewarded(const std::string& placement);
    void OnVideoRewardedWithCode(const std::string& code);
    void OnShowInterAds(const std::string& code);
    void OnLoginInComplete(const std::string& data);
    void OnGetUserInfo(const std::string& data);
    void OnGetUserInfoFailed(const std::string& message);
    void OnRefCheckInSuccess();
    void OnRefCheckInFail(const std::string& message);
    void OnGetRefDataSuccess(const std::string& data);
    void OnGetRefDataFail(const std::string& message);
    void OnNetworkAvailable(const std::string& data);
    void OnNetworkLost(const std::string& data);
    void OnDeviceShake();
    void OnCameraPermissionGranted();
    void OnCameraPermissionDenied(const std::string& sym);

    void ApplicationOndeepLinkActivated(const std::string& url);

    // The last deep link received, or "[none]" when the app was not opened by one.
    std::string deeplinkURL;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<IZelvoBridge> _zelvoBridge;
    std::optional<int> _deepLinkListener;
};

} // namespace prankcall
