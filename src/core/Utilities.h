#pragma once

#include "host/engine/Component.h"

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
};

} // namespace prankcall
