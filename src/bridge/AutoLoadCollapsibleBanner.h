#pragma once

#include "host/schedule/Routine.h"
#include "src/core/PersistentSingleton.h"

namespace prankcall {

// Asks the native side to load the collapsible banner again and again, one
// remotely configured period apart, from its start to the end of the run.
// The first load comes one period after the start. A period of 0 or less
// reloads once per frame: every wait of the frame scheduler ends in a later
// frame.
class AutoLoadCollapsibleBanner : public PersistentSingleton<AutoLoadCollapsibleBanner> {
public:
    static constexpr const char* PERIOD_KEY = "time_reload_collap_ad";

    // Reads the period afresh and starts one wait-then-reload cycle.
    void LoadBanner();
    host::Routine LoadBannerEnumerable(int time);

protected:
    void Start() override;
};

} // namespace prankcall
