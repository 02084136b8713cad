#pragma once

namespace prankcall {

// Whether the step after a data service's load may end with a save, where
// its service's step does.
enum class AfterLoadSave {
    Save,
    // The file could not be read and may well hold the user's record: the
    // defaults in memory are not written over it. A later change is.
    KeepTheFile,
};

} // namespace prankcall
