#pragma once

// The native-ad slot and its cross-promotion tile, for the cells that hold
// them by weak handle without needing their definitions.
namespace prankcall::Scipts::Services::AdsNative::Views {
class AdsNativeView;
class FakeAdsView;
} // namespace prankcall::Scipts::Services::AdsNative::Views
