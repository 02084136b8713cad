/*
 * Checks the Java class name that AndroidBridge binds to and that constructing the bridge throws
 * on a host with no Java VM.
 */
#include "src/bridge/AndroidBridge.h"

#include "src/bridge/ZelvoConstants.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>

namespace {

using prankcall::AndroidBridge;
using prankcall::ZelvoConstants;

class AndroidBridgeTest : public testing_support::HostTest { };

TEST_F(AndroidBridgeTest, TheBoundClassIsThePackageFollowedByTheBridgeSuffix)
{
    // Compared by joining the parts, so changing the package or the suffix without the full name
    // fails here.
    EXPECT_EQ(ZelvoConstants::ANDROID_BRIDGE_CLASS,
        std::string(ZelvoConstants::ANDROID_CODE_PACKAGE) + std::string(ZelvoConstants::ANDROID_NATIVE_BRIDGE));
    EXPECT_EQ(ZelvoConstants::ANDROID_NATIVE_BRIDGE, ".AndroidBridge");
    EXPECT_EQ(ZelvoConstants::SDK_OBJECT_NAME, "ZelvoSdkHelper");
}

TEST_F(AndroidBridgeTest, OnAHostWithoutAJavaVmBindingTheClassFails)
{
    // The failure surfaces in the constructor, so no half-bound bridge object exists afterwards.
    EXPECT_THROW(AndroidBridge(), std::runtime_error);
}

} // namespace
