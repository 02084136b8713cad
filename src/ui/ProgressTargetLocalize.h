#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

#include <string>

namespace host {
class ProgressText;
}

namespace prankcall {

// Gives the progress text on its own object a localised prefix when it starts.
class ProgressTargetLocalize : public host::Component {
public:
    // Editor value: the term whose current text becomes the prefix.
    std::string _localizedString;

protected:
    void Start() override;

private:
    host::Ref<host::ProgressText> _target;
};

} // namespace prankcall
