#pragma once

#include "host/engine/Component.h"
#include "host/media/AudioClip.h"

namespace prankcall {

// Plays a click sound when a finger lifts on the control on its own object;
// on an object without a control it does nothing.
class ButtonClickSound : public host::Component {
public:
    // Editor value.
    host::AudioClipRef sound;

protected:
    void Start() override;
};

} // namespace prankcall
