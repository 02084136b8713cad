#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

namespace host {
class Slider;
class Text;
} // namespace host

namespace prankcall {

// A play-time slider with its time text.
class ShowTimeSlider : public host::Component {
public:
    // Editor values.
    host::Ref<host::Slider> slider;
    host::Ref<host::Text> textTime;

    void ShowTime(float runTime, float totalTime);

    // "mm:ss", or "hh:mm:ss" from one hour on (each part at least two
    // digits); "00:00" for a time that is not above zero. A missing text is
    // left alone.
    static void DisplayTime(host::Text* text, float timeToDisplay);
};

} // namespace prankcall
