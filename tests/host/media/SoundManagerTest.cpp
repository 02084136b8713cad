/*
 * Checks the two ways of playing audio: SoundManager's effects and tracks, and the AudioSource
 * component. Time passes only through Engine::RunFor and Engine::Step, so clip lengths are
 * measured in engine time and the tests don't wait. Whether a sound was muted is read from the
 * trace text, while end callbacks and PlayingCount show how long an effect runs.
 */
#include "host/media/SoundManager.h"
#include "host/engine/Engine.h"
#include "host/engine/Trace.h"
#include "host/media/AudioSource.h"
#include "tests/support/HostTest.h"

namespace {

using host::Engine;
using host::SoundManager;

class SoundManagerTest : public testing_support::HostTest { };

TEST_F(SoundManagerTest, TheEndCallbackFiresAfterTheClipLengthEvenWhenMuted)
{
    for (bool muted : { false, true }) {
        // Clears the trace and the sounds of the previous pass, so that front() below is this
        // pass's entry. The mute is set after it because the reset would come between otherwise.
        host::ProcessState::ResetAll();
        SoundManager::SetSfxMuted(muted);
        int ended = 0;
        SoundManager::SfxOptions options;
        options.onEnd = [&ended] { ++ended; };
        SoundManager::PlaySfx(host::MakeClip("ringtone", 2.0), options);
        Engine::RunFor(1.9);
        EXPECT_EQ(ended, 0);
        // The total is now 2.1 seconds, past the clip's 2.0. Stopping just before and just after
        // the end allows for frames that don't fall exactly on it.
        Engine::RunFor(0.2);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(SoundManager::PlayingCount(), 0);
        const auto entries = host::Trace::Entries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.front().text, muted ? "play ringtone (muted)" : "play ringtone");
    }
}

TEST_F(SoundManagerTest, TheSoundEffectMuteSilencesOnlyEffectsAndTheGlobalMuteEverything)
{
    struct Case {
        bool sfxMuted;
        bool muted;
        const char* effect;
        const char* track;
    };
    // All four combinations of the two switches: the effect is muted if either is on, the track
    // only if the global one is.
    for (const Case& c :
        { Case { false, false, "play click", "track ding" }, Case { true, false, "play click (muted)", "track ding" },
            Case { false, true, "play click (muted)", "track ding (muted)" },
            Case { true, true, "play click (muted)", "track ding (muted)" } }) {
        host::ProcessState::ResetAll();
        SoundManager::SetSfxMuted(c.sfxMuted);
        SoundManager::SetMuted(c.muted);
        EXPECT_EQ(SoundManager::SfxMuted(), c.sfxMuted);
        EXPECT_EQ(SoundManager::Muted(), c.muted);
        SoundManager::PlaySfx(host::MakeClip("click", 0.1));
        SoundManager::PlayTrack(host::MakeClip("ding", 0.5));
        const auto entries = host::Trace::Entries();
        ASSERT_EQ(entries.size(), 2U);
        EXPECT_EQ(entries[0].text, c.effect) << c.sfxMuted << c.muted;
        EXPECT_EQ(entries[1].text, c.track) << c.sfxMuted << c.muted;
        // Two sounds were started but the count is 1, so it covers effects and not tracks.
        EXPECT_EQ(SoundManager::PlayingCount(), 1) << "a muted effect still runs its course";
    }
}

TEST_F(SoundManagerTest, StoppedSoundsNeverCallBack)
{
    int ended = 0;
    SoundManager::SfxOptions options;
    options.onEnd = [&ended] { ++ended; };
    const int id = SoundManager::PlaySfx(host::MakeClip("a", 1.0), options);
    SoundManager::PlaySfx(host::MakeClip("b", 1.0), options);
    // One sound is stopped by its id and the other by StopAllSfx halfway through. Both share one
    // counter, so a late callback from either would show.
    SoundManager::StopSfx(id);
    Engine::RunFor(0.5);
    SoundManager::StopAllSfx();
    Engine::RunFor(2.0);
    EXPECT_EQ(ended, 0);
    // Without a clip nothing is played and the returned id is 0.
    EXPECT_EQ(SoundManager::PlaySfx(nullptr), 0);
}

TEST_F(SoundManagerTest, AnAudioSourceStopsAtTheEndOfItsClipUnlessItLoops)
{
    auto& source = host::GameObject::Create("audio").AddComponent<host::AudioSource>();
    source.clip = host::MakeClip("voice", 1.0);
    source.Play();
    Engine::RunFor(0.5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5, 0.05);
    Engine::RunFor(0.6);
    EXPECT_FALSE(source.IsPlaying());
    // At 1.1 seconds of running the time rests exactly at the clip's length and doesn't run past
    // it. The next Play starts from 0.
    EXPECT_EQ(source.Time(), 1.0);
    source.Play();
    EXPECT_EQ(source.Time(), 0);
    source.Stop();

    source.loop = true;
    source.Play();
    Engine::RunFor(2.5);
    EXPECT_TRUE(source.IsPlaying());
    // After 2.5 seconds on a clip of 1 second the time has wrapped round and stays below the
    // length.
    EXPECT_LT(source.Time(), 1.0);
}

TEST_F(SoundManagerTest, AnAudioSourceAdvancesOnlyWhilePlayingOnAnActiveObject)
{
    auto& object = host::GameObject::Create("audio");
    auto& source = object.AddComponent<host::AudioSource>();
    source.clip = host::MakeClip("voice", 10.0);
    Engine::RunFor(0.5);
    EXPECT_EQ(source.Time(), 0);

    source.Play();
    Engine::RunFor(1.0);
    source.Pause();
    const double paused = source.Time();
    EXPECT_NEAR(paused, 1.0, 0.05);
    Engine::RunFor(1.0);
    EXPECT_EQ(source.Time(), paused);

    // Play after Pause goes on from the paused time. On an inactive object the source still
    // reports that it is playing, but its time stands still.
    source.Play();
    object.SetActive(false);
    Engine::RunFor(1.0);
    EXPECT_EQ(source.Time(), paused);
    EXPECT_TRUE(source.IsPlaying());
    object.SetActive(true);
    Engine::Step();
    // A single frame adds exactly one DeltaTime, so the second spent inactive is not made up for.
    EXPECT_DOUBLE_EQ(source.Time(), paused + Engine::DeltaTime());

    // Unlike Pause, Stop goes back to 0, and the following Play starts there.
    source.Stop();
    Engine::RunFor(1.0);
    EXPECT_EQ(source.Time(), 0);
    source.Play();
    Engine::Step();
    EXPECT_DOUBLE_EQ(source.Time(), Engine::DeltaTime());
}

} // namespace
