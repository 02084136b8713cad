#pragma once

#include "src/data/SoundConfig.h"

#include <functional>

namespace host {
class UIView;
} // namespace host

namespace prankcall {

// How the call-ended screen and the chat go back to the character list: the
// list rebuilt for their kind of sound. The list's road sits above theirs, so
// the composition of the app installs the step, as it installs the random
// popup's presenter; a reset of the process forgets it.
class ListReturn {
public:
    using Rebuild = std::function<void(host::UIView& list, SoundType type)>;

    ListReturn() = delete;

    static void Install(Rebuild rebuild);
    // Throws std::logic_error when nothing is installed.
    static void RebuildList(host::UIView& list, SoundType type);
};

} // namespace prankcall
