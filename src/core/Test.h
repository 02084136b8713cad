#pragma once

#include "host/engine/Component.h"

#include <string>

namespace prankcall {

// A scene component left from development: one editor text field and no
// behaviour. Nothing refers to it.
class Test : public host::Component {
public:
    // Editor field.
    std::string testStr;
};

} // namespace prankcall
