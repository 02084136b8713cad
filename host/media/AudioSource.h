#pragma once

#include "host/engine/Component.h"
#include "host/media/AudioClip.h"

namespace host {

// Plays one clip at a time on the frame loop's app time. A clip that ends
// without looping stops with its position at the clip's length; playing it
// again starts over.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool mute = false;
    bool loop = false;

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return _playing; }
    // The play position in seconds.
    double Time() const { return _time; }
    void SetTime(double time) { _time = time; }

protected:
    void Update() override;

private:
    bool _playing = false;
    double _time = 0;
};

} // namespace host
