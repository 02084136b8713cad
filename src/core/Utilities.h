#pragma once

#include "host/engine/Component.h"

#include <string>

namespace host {
class Text;
}

namespace prankcall {

// Carries the call timer's text format; it can sit on an object but has no
// behaviour of its own.
class Utilities : public host::Component {
public:
    // "hh:mm:ss" of the elapsed seconds, each part at least two digits (the
    // hours take more when needed); a negative or not-a-number time writes
    // "00:00". A missing label is left alone.
    static void DisplayTime(host::Text* label, float timeToDisplay);

    // Whole hours, minutes and seconds of a time in seconds, as the time
    // texts split it.
    struct TimeParts {
        float hours;
        float minutes;
        float seconds;
    };
    static TimeParts SplitTime(float seconds);
    // A whole number of at least two digits, printed from the float itself:
    // a time too large for an int must not overflow a conversion.
    static std::string TwoDigits(float value);
};

} // namespace prankcall
