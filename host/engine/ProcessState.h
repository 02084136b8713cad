#pragma once

#include <functional>

namespace host {

// Process-wide state of the host and of the system registers a reset here, so
// that one call brings a test process back to a fresh start.
class ProcessState {
public:
    // Resets run in reverse order of registration. Registrations come from
    // static initialisers, whose order across files is not fixed, so each
    // reset must stand on its own.
    static void RegisterReset(std::function<void()> reset);
    static void ResetAll();
};

// Registers a reset from a static initialiser: `static host::ResetRegistration r{[] { ... }};`
struct ResetRegistration {
    explicit ResetRegistration(std::function<void()> reset) { ProcessState::RegisterReset(std::move(reset)); }
};

} // namespace host
