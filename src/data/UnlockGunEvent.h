#pragma once

namespace prankcall {

// Broker record: a character was unlocked.
struct UnlockGunEvent { };

} // namespace prankcall
