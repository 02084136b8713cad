#pragma once

namespace prankcall {

// Whether the step after a data service's load may end with a save, where
// its service's step does.
enum class AfterLoadSave {
    Save,
    // The file could not be read and may well hold the user's record: the
    // defaults in memory are not written over it, by the app's own changes
    // or at the end of the run, until the user changes the record.
    KeepTheFile,
};

} // namespace prankcall
