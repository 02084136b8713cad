#pragma once

namespace prankcall {

// Registers the host's data-asset converters of the three catalogue types
// (SoundDatabase, ModeSoundData, BackgroundDatabase), which read them with
// the catalogue JSON readers; a malformed catalogue fails its load with the
// reader's error naming the resource path and the field. The app calls it
// at start-up, before the data services start; a process reset drops the
// registrations.
void RegisterCatalogueAssets();

} // namespace prankcall
