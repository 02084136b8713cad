#pragma once

#include "host/media/AudioClip.h"

#include <functional>
#include <limits>

namespace host {

// The app-wide sound manager. Sounds are recorded on the trace and last their
// clip's length in app time; a muted sound still runs its course, so end
// callbacks fire as they would with sound.
class SoundManager {
public:
    // The largest float means "the manager's default" for volume and pitch.
    static constexpr float Default = std::numeric_limits<float>::max();

    struct SfxOptions {
        bool loop = false;
        float delay = 0;
        float volume = Default;
        float pitch = Default;
        std::function<void()> onEnd;
        float duckVolume = 0;
        float duckPitch = 1;
    };

    // Plays a sound effect; returns an id for StopSfx.
    static int PlaySfx(const AudioClipRef& clip, SfxOptions options);
    static int PlaySfx(const AudioClipRef& clip) { return PlaySfx(clip, SfxOptions {}); }
    static void StopSfx(int id);
    static void StopAllSfx();
    // The track player: one clip at a time.
    static void PlayTrack(const AudioClipRef& clip);
    static void StopMusic();

    static void SetSfxMuted(bool muted);
    static bool SfxMuted();
    static void SetMuted(bool muted);
    static bool Muted();

    static int PlayingCount();
};

} // namespace host
