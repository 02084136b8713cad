#include "src/core/GameConstants.h"

#include "host/engine/ProcessState.h"

namespace prankcall {

// Defined here rather than inline, so that any use of a flag links this file
// and with it the reset below.
bool GameConstants::IS_TEST = false;
bool GameConstants::ADS_OFF = false;
bool GameConstants::SHOW_LOG = true;

namespace {

const host::ResetRegistration reset { [] {
    GameConstants::IS_TEST = false;
    GameConstants::ADS_OFF = false;
    GameConstants::SHOW_LOG = true;
} };

} // namespace

} // namespace prankcall
