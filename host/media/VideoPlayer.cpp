/*
 * Steps a clip through preparing, prepared and playing, driven by Update on the frame loop. Play
 * on an unprepared clip only notes the wish and starts preparation; Update completes it in a later
 * frame, tells the listeners and then starts playback. Reaching the end keeps the clip prepared,
 * whereas Stop discards the preparation too.
 */
#include "host/media/VideoPlayer.h"

#include "host/engine/Engine.h"
#include "host/engine/Trace.h"
#include "host/media/RenderTexture.h"

namespace host {

void VideoPlayer::SetClip(ClipRef clip)
{
    if (clip == _clip) {
        return;
    }
    // Stopped while the old clip is still set, so the trace names the clip that ended.
    if (_playing || _prepared || _preparing) {
        Stop();
    }
    _clip = std::move(clip);
}

void VideoPlayer::Prepare()
{
    if (!_clip || _prepared || _preparing) {
        return;
    }
    _preparing = true;
    // Completes in a later frame's step, whatever frame asked.
    _prepareFrame = Engine::FrameCount();
    Trace::Add("video", "prepare " + _clip->key);
}

void VideoPlayer::Play()
{
    if (!_clip || _playing) {
        return;
    }
    if (!_prepared) {
        _playWhenPrepared = true;
        Prepare();
        return;
    }
    StartPlayback();
}

void VideoPlayer::StartPlayback()
{
    _playWhenPrepared = false;
    // After a finished run the position rests at the length, so playing again starts from 0.
    if (_time >= Length()) {
        _time = 0;
    }
    _playing = true;
    Trace::Add("video", "play " + _clip->key);
    if (RenderTexture* target = targetTexture.Get()) {
        target->Draw(_clip->key);
    }
}

void VideoPlayer::Stop()
{
    // Read before the flags are cleared, so that stopping an idle player leaves no trace entry.
    const bool active = _playing || _prepared || _preparing;
    _playing = false;
    _prepared = false;
    _preparing = false;
    _playWhenPrepared = false;
    _time = 0;
    if (active && _clip) {
        Trace::Add("video", "stop " + _clip->key);
    }
}

void VideoPlayer::OnDisable()
{
    // A disabled player plays nothing; its preparation goes with it.
    if (_playing || _prepared || _preparing) {
        Stop();
    }
}

void VideoPlayer::Update()
{
    // Asked for in frame 10, preparation completes in frame 11 at the earliest.
    if (_preparing && Engine::FrameCount() > _prepareFrame) {
        _preparing = false;
        _prepared = true;
        prepareCompleted.Invoke(*this);
        // A listener may have played, stopped or changed the clip.
        if (_prepared && _playWhenPrepared && !_playing) {
            StartPlayback();
        }
        return;
    }
    if (!_playing) {
        return;
    }
    _time += Engine::DeltaTime();
    if (_time < Length()) {
        return;
    }
    // Position and flag are settled before the event, so a listener may call Play to start over.
    _time = Length();
    _playing = false;
    Trace::Add("video", "end " + _clip->key);
    loopPointReached.Invoke(*this);
}

} // namespace host
