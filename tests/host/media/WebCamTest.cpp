/*
 * Checks a camera capture through the lines it leaves in the shared trace. Each test sets the
 * device list first, because Play checks the wanted name against it, then drives a texture and
 * compares what CameraLines returns.
 */
#include "host/media/WebCam.h"

#include "host/engine/Trace.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <memory>

namespace {

using host::CameraDevices;
using host::WebCamTexture;
using testing::ElementsAre;

// Keeps the trace's own order and drops entries of other kinds, so the tests can compare exact
// start and stop sequences.
std::vector<std::string> CameraLines()
{
    std::vector<std::string> lines;
    for (const auto& entry : host::Trace::Entries()) {
        if (entry.kind == "camera") {
            lines.push_back(entry.text);
        }
    }
    return lines;
}

class WebCamTest : public testing_support::HostTest { };

TEST_F(WebCamTest, ACaptureStartsAndStopsOnceOnADeviceTheDeviceHas)
{
    CameraDevices::SetDevices({ { "Back Camera", false }, { "Front Camera", true } });
    WebCamTexture texture("Front Camera", 330, 417, 60);
    texture.Play();
    // The repeated Play and the repeated Stop below must add no line: four calls leave two
    // entries.
    texture.Play();
    EXPECT_TRUE(texture.IsPlaying());
    EXPECT_EQ(texture.Key(), "camera:Front Camera");
    texture.Stop();
    texture.Stop();
    EXPECT_FALSE(texture.IsPlaying());
    EXPECT_THAT(CameraLines(), ElementsAre("start Front Camera 330x417@60", "stop Front Camera"));
}

TEST_F(WebCamTest, ADeviceTheDeviceLacksDoesNotStart)
{
    CameraDevices::SetDevices({ { "Back Camera", false } });
    WebCamTexture texture("Front Camera", 330, 417, 60);
    EXPECT_THROW(texture.Play(), std::runtime_error);
    EXPECT_FALSE(texture.IsPlaying());
    EXPECT_TRUE(CameraLines().empty());
}

TEST_F(WebCamTest, ARunningCaptureStopsWithItsTextureAndAResetForgetsTheDevices)
{
    CameraDevices::SetDevices({ { "Front Camera", true } });
    {
        // The inner scope destroys the texture without a Stop, so the stop line checked below
        // comes from its destruction.
        auto texture = std::make_unique<WebCamTexture>("Front Camera", 330, 417, 60);
        texture->Play();
    }
    EXPECT_THAT(CameraLines(), ElementsAre("start Front Camera 330x417@60", "stop Front Camera"));
    host::ProcessState::ResetAll();
    EXPECT_TRUE(CameraDevices::Devices().empty());
}

} // namespace
