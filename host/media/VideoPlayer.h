#pragma once

#include "host/assets/Media.h"
#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/ui/UIEvent.h"

#include <cstdint>
#include <memory>

namespace host {

class RenderTexture;

// Plays one video clip of the media catalogue on the frame loop's scaled app
// time. Its picture is data: playing marks the target texture with the clip.
//
// Preparing completes on a later frame (never inside the call that asked for
// it), then raises `prepareCompleted`. Playback reaching the clip's length
// stops it and raises `loopPointReached` once.
class VideoPlayer : public Component {
public:
    using ClipRef = std::shared_ptr<const VideoClip>;

    Ref<RenderTexture> targetTexture;
    UIEvent<VideoPlayer&> prepareCompleted;
    UIEvent<VideoPlayer&> loopPointReached;

    const ClipRef& Clip() const { return _clip; }
    // A new clip (or none) drops the playback and preparation of the old one.
    void SetClip(ClipRef clip);

    // Without a clip, or when prepared or preparing already: nothing.
    void Prepare();
    // Plays from the current position; an unprepared clip is prepared first
    // and starts once prepared. Without a clip: nothing.
    void Play();
    // Stops and rewinds; the clip has to be prepared again.
    void Stop();

    bool IsPlaying() const { return _playing; }
    bool IsPrepared() const { return _prepared; }
    // The clip's length in seconds; 0 without a clip.
    double Length() const { return _clip ? _clip->length : 0; }
    // The playback position in seconds.
    double Time() const { return _time; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void StartPlayback();

    ClipRef _clip;
    bool _preparing = false;
    bool _prepared = false;
    bool _playWhenPrepared = false;
    bool _playing = false;
    int64_t _prepareFrame = 0;
    double _time = 0;
};

} // namespace host
