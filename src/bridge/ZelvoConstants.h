#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace prankcall {

namespace zelvo_detail {

template<std::size_t A, std::size_t B> struct Joined {
    std::array<char, A + B> text {};

    constexpr Joined(std::string_view left, std::string_view right)
    {
        for (std::size_t i = 0; i < A; ++i) {
            text[i] = left[i];
        }
        for (std::size_t i = 0; i < B; ++i) {
            text[A + i] = right[i];
        }
    }
    constexpr std::string_view View() const { return { text.data(), text.size() }; }
};

} // namespace zelvo_detail

// Names that tie the app to the native SDK.
class ZelvoConstants {
public:
    ZelvoConstants() = delete;

    // Java package of the SDK's bridge class, dot-separated.
    static constexpr std::string_view ANDROID_CODE_PACKAGE = "com.zelvo.sdk";
    static constexpr std::string_view ANDROID_NATIVE_BRIDGE = ".AndroidBridge";

private:
    static constexpr zelvo_detail::Joined<ANDROID_CODE_PACKAGE.size(), ANDROID_NATIVE_BRIDGE.size()> BRIDGE_CLASS_TEXT {
        ANDROID_CODE_PACKAGE, ANDROID_NATIVE_BRIDGE
    };

public:
    // The fully qualified class AndroidBridge binds.
    static constexpr std::string_view ANDROID_BRIDGE_CLASS = BRIDGE_CLASS_TEXT.View();

    // Name of the callback receiver's scene object, which the native side addresses.
    static constexpr std::string_view SDK_OBJECT_NAME = "ZelvoSdkHelper";
    static constexpr std::string_view OPEN_LOGIN_SCENE_FUNC_NAME = "OpenLoginScene";
    static constexpr std::string_view LOG_EVENT_FUNC_NAME = "LogEventOpenApp";

    // Settings of the Android build only; nothing reads them at run time.
    static constexpr std::string_view CustomGradleVersionUrl
        = "https://services.gradle.org/distributions/gradle-7.6.1-bin.zip";
    static constexpr std::string_view CustomSdkDir = "";
};

} // namespace prankcall
