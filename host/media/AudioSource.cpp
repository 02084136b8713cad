#include "host/media/AudioSource.h"

#include "host/engine/Engine.h"
#include "host/engine/Trace.h"

namespace host {

void AudioSource::Play()
{
    if (!clip) {
        return;
    }
    if (_time >= clip->length) {
        _time = 0;
    }
    _playing = true;
    ResumeUpdates();
    Trace::Add("sound", "source " + clip->name + (mute ? " play (muted)" : " play"));
}

// A source that is not playing has nothing to do on the frame loop: it
// leaves the update step until it plays again.
void AudioSource::Pause()
{
    _playing = false;
    PauseUpdates();
}

void AudioSource::Stop()
{
    _playing = false;
    _time = 0;
    PauseUpdates();
}

void AudioSource::Update()
{
    if (!_playing) {
        PauseUpdates();
        return;
    }
    if (!clip) {
        return;
    }
    _time += Engine::DeltaTime();
    if (_time < clip->length) {
        return;
    }
    if (loop && clip->length > 0) {
        while (_time >= clip->length) {
            _time -= clip->length;
        }
    } else {
        // The position rests at the end, so a caller can see the clip finished.
        _playing = false;
        _time = clip->length;
        PauseUpdates();
    }
}

} // namespace host
