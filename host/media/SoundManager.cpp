/*
 * Runs each sound effect as a scheduler routine that waits out the clip's length, and records what
 * starts and stops on the trace. One process-wide state holds the running effects by id, the
 * current track and both mute flags. An effect leaves the map when its routine ends or when it is
 * stopped; the track has no routine and stays until it is replaced or stopped.
 */
#include "host/media/SoundManager.h"

#include "host/engine/HookGuard.h"
#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"
#include "host/schedule/Scheduler.h"

#include <map>

namespace host {

namespace {

struct Playing {
    AudioClipRef clip;
    RoutineHandle routine;
};

struct SoundState {
    std::map<int, Playing> sfx;
    int next = 1;
    AudioClipRef track;
    bool sfxMuted = false;
    bool muted = false;
};

SoundState& State()
{
    static SoundState state;
    return state;
}

const ResetRegistration reset { [] { State() = SoundState {}; } };

// The sound-effect mute silences the sound-effect player only; the global
// mute silences everything, the track player included.
std::string Describe(const AudioClip& clip, bool sfx)
{
    const bool silent = State().muted || (sfx && State().sfxMuted);
    return clip.name + (silent ? " (muted)" : "");
}

// Parameters are taken by value so that they live in the coroutine's frame across the waits. With
// a delay of 0.5 and a clip of 2 seconds, the end comes after about 2.5 seconds of waiting. A
// looping sound never gets past the loop, so its onEnd does not run.
Routine Run(int id, AudioClipRef clip, SoundManager::SfxOptions options)
{
    if (options.delay > 0) {
        co_await WaitForSeconds { options.delay };
    }
    do {
        co_await WaitForSeconds { std::max(clip->length, 0.0) };
    } while (options.loop);
    // Erased before the hook, so onEnd no longer finds this sound in PlayingCount, and StopSfx
    // with its id does nothing.
    State().sfx.erase(id);
    if (options.onEnd) {
        RunHook("sound end", options.onEnd);
    }
}

} // namespace

int SoundManager::PlaySfx(const AudioClipRef& clip, SfxOptions options)
{
    if (!clip) {
        return 0;
    }
    auto& state = State();
    // Ids start at 1, which leaves 0 to mean that nothing was played.
    const int id = state.next++;
    Trace::Add("sound", "play " + Describe(*clip, true) + (options.loop ? " loop" : ""));
    state.sfx[id] = Playing { clip, {} };
    auto routine = Scheduler::Default().RunRoutine(Run(id, clip, std::move(options)));
    // Looked up again instead of indexed: if the entry was erased during RunRoutine, indexing
    // would bring it back and PlayingCount would include a sound that has ended.
    if (auto found = state.sfx.find(id); found != state.sfx.end()) {
        found->second.routine = routine;
    }
    return id;
}

void SoundManager::StopSfx(int id)
{
    auto& state = State();
    auto found = state.sfx.find(id);
    if (found == state.sfx.end()) {
        return;
    }
    Trace::Add("sound", "stop " + found->second.clip->name);
    Scheduler::Default().Kill(found->second.routine);
    state.sfx.erase(found);
}

void SoundManager::StopAllSfx()
{
    // The map is emptied before the first Kill, so changes to the shared map meanwhile cannot
    // disturb this loop.
    auto playing = std::move(State().sfx);
    State().sfx.clear();
    for (auto& [id, sound] : playing) {
        Trace::Add("sound", "stop " + sound.clip->name);
        Scheduler::Default().Kill(sound.routine);
    }
}

void SoundManager::PlayTrack(const AudioClipRef& clip)
{
    if (!clip) {
        return;
    }
    State().track = clip;
    Trace::Add("sound", "track " + Describe(*clip, false));
}

void SoundManager::StopMusic()
{
    if (State().track) {
        Trace::Add("sound", "stop music " + State().track->name);
        State().track.reset();
    }
}

void SoundManager::SetSfxMuted(bool muted)
{
    State().sfxMuted = muted;
}
bool SoundManager::SfxMuted()
{
    return State().sfxMuted;
}
void SoundManager::SetMuted(bool muted)
{
    State().muted = muted;
}
bool SoundManager::Muted()
{
    return State().muted;
}
int SoundManager::PlayingCount()
{
    return static_cast<int>(State().sfx.size());
}

} // namespace host
