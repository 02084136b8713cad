/*
 * Checks the life of a VideoPlayer: preparing, playing, ending, stopping and drawing into a
 * texture. Preparation finishes on a later frame than the call that asked for it, so tests step
 * the engine before they look at the result. Two listeners from the fixture count the prepared and
 * end events, and VideoLines gives the traced steps in order. Comparing that whole list also
 * proves that no extra step was taken.
 */
#include "host/media/VideoPlayer.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Trace.h"
#include "host/media/RenderTexture.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <memory>

namespace {

using host::Engine;
using host::VideoClip;
using host::VideoPlayer;
using testing::ElementsAre;

// Leaves out trace entries of other kinds, so the exact comparisons in the tests see only what the
// player wrote.
std::vector<std::string> VideoLines()
{
    std::vector<std::string> lines;
    for (const auto& entry : host::Trace::Entries()) {
        if (entry.kind == "video") {
            lines.push_back(entry.text);
        }
    }
    return lines;
}

class VideoPlayerTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        Engine::Step();
        player = &host::GameObject::Create("player").AddComponent<VideoPlayer>();
        // Both listeners capture the fixture. Tests may add their own listeners beside them.
        player->prepareCompleted.AddListener([this](VideoPlayer&) { ++prepared; });
        player->loopPointReached.AddListener([this](VideoPlayer&) { ++ended; });
    }

    // The name is the same for each clip, so the expected trace lines don't depend on the length a
    // test picks.
    static std::shared_ptr<const VideoClip> Clip(double length)
    {
        return std::make_shared<const VideoClip>(VideoClip { "Videos/Video_1", length });
    }

    VideoPlayer* player = nullptr;
    int prepared = 0;
    int ended = 0;
};

TEST_F(VideoPlayerTest, PrepareCompletesOnALaterFrameAndRaisesItsEventOnce)
{
    player->SetClip(Clip(3));
    player->Prepare();
    // The second call comes while the first is still pending and has no effect: one event and one
    // trace line follow.
    player->Prepare();
    EXPECT_FALSE(player->IsPrepared()) << "never inside the call that asked";
    Engine::Step();
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    Engine::StepFrames(3);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player->Length(), 3);
    EXPECT_THAT(VideoLines(), ElementsAre("prepare Videos/Video_1"));
}

TEST_F(VideoPlayerTest, PlayPreparesFirstAndTheClipEndsOnceAtItsLengthInAppTime)
{
    player->SetClip(Clip(2));
    player->Play();
    // One frame completes the preparation that Play asked for and starts the clip.
    Engine::Step();
    EXPECT_TRUE(player->IsPlaying());
    Engine::RunFor(1.9);
    EXPECT_EQ(ended, 0);
    Engine::RunFor(0.2);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(player->IsPlaying());
    // The time rests exactly at the length, although 2.1 seconds or more have been run. Ending by
    // itself writes an end line and no stop line.
    EXPECT_DOUBLE_EQ(player->Time(), 2);
    Engine::RunFor(3);
    EXPECT_EQ(ended, 1) << "a clip that does not loop ends once";
    EXPECT_THAT(VideoLines(), ElementsAre("prepare Videos/Video_1", "play Videos/Video_1", "end Videos/Video_1"));
}

TEST_F(VideoPlayerTest, StopRewindsAndAskesForANewPreparation)
{
    player->SetClip(Clip(5));
    player->Play();
    Engine::RunFor(1);
    player->Stop();
    // The player is already stopped, so the second call adds no trace line.
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(player->Time(), 0);
    // Runs well past the 5 second length to show that a stopped clip doesn't reach its end event
    // later.
    Engine::RunFor(10);
    EXPECT_EQ(ended, 0);
    EXPECT_THAT(VideoLines(), ElementsAre("prepare Videos/Video_1", "play Videos/Video_1", "stop Videos/Video_1"));
}

TEST_F(VideoPlayerTest, WithoutAClipNothingHappens)
{
    // Each call has to be harmless without a clip: no state changes, no event is raised and
    // nothing is traced.
    player->Prepare();
    player->Play();
    player->Stop();
    Engine::RunFor(1);
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Length(), 0);
    EXPECT_EQ(prepared, 0);
    EXPECT_TRUE(VideoLines().empty());
}

TEST_F(VideoPlayerTest, ANewClipDropsThePreparationOfTheOld)
{
    player->SetClip(Clip(5));
    player->Prepare();
    // Changing the clip while its preparation is pending cancels it. The cancel is traced as a
    // stop and the prepared event never arrives.
    player->SetClip(nullptr);
    Engine::StepFrames(2);
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_THAT(VideoLines(), ElementsAre("prepare Videos/Video_1", "stop Videos/Video_1"));
}

TEST_F(VideoPlayerTest, PlayingDrawsIntoTheTargetTextureUntilItIsCleared)
{
    auto& texture = host::GameObject::Create("texture").AddComponent<host::RenderTexture>();
    player->targetTexture = host::Ref<host::RenderTexture>(&texture);
    player->SetClip(Clip(5));
    player->Play();
    Engine::Step();
    EXPECT_EQ(texture.Content(), "Videos/Video_1");

    auto& other = host::GameObject::Create("other").AddComponent<host::RenderTexture>();
    host::RenderTexture::SetActive(&other);
    // ClearActive works on whichever texture is active, so the current one is remembered, the
    // player's texture is made active for the clear, and the old one is put back.
    host::RenderTexture* previous = host::RenderTexture::Active();
    host::RenderTexture::SetActive(&texture);
    host::RenderTexture::ClearActive(true, true, host::Color { 0, 0, 0, 0 });
    host::RenderTexture::SetActive(previous);
    // No frame is run between the clear and this check, so the player has had no turn to draw
    // again.
    EXPECT_EQ(texture.Content(), "");
    EXPECT_EQ(texture.ClearColor(), (host::Color { 0, 0, 0, 0 }));
    EXPECT_EQ(host::RenderTexture::Active(), &other);

    Engine::Destroy(other.GetGameObject());
    // The destroy takes effect with this step, and only then is the active texture checked.
    Engine::Step();
    EXPECT_EQ(host::RenderTexture::Active(), nullptr) << "a destroyed target reads as none";
    // With no active texture the call has nothing to clear and must simply return.
    host::RenderTexture::ClearActive(true, true, host::Color {});
}

TEST_F(VideoPlayerTest, AListenerMayStopThePlayerFromItsPreparedEvent)
{
    // The listener runs between the end of the preparation and the start of playback. Its Stop
    // also withdraws the start that Play had asked for, so the trace has no play line.
    player->prepareCompleted.AddListener([](VideoPlayer& self) { self.Stop(); });
    player->SetClip(Clip(5));
    player->Play();
    Engine::StepFrames(3);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_THAT(VideoLines(), ElementsAre("prepare Videos/Video_1", "stop Videos/Video_1"));
}

} // namespace
