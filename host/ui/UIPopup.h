#pragma once

#include "host/ui/BackKey.h"
#include "host/ui/UIView.h"

#include <cstdint>
#include <optional>
#include <string>

namespace host {

// A popup of the UI framework: a view with popup settings, usually fetched by
// name from the PopupCatalogue. Its drawing order is the sorting order of its
// canvas; a higher order draws on top.
//
// When it starts showing, the delayed sorting step applies
// `_customSortingOrder` as its sorting order SortingDelayFrames frames later,
// while override sorting is on. Once it has finished hiding it destroys its
// object (at the end of that frame), unless destroyOnHidden is off.
class UIPopup : public UIView {
public:
    static constexpr int SortingDelayFrames = 3;

    // Editor values.
    bool HideOnBackButton = true; // the popup stack may close it on the back key
    bool blockBackButton = false; // disables the framework's back button while shown
    bool overrideSorting = true;
    int sortingOrder = 0; // the canvas's drawing order, as the template sets it
    // Hide after it has been visible for autoHideDelay; the hide is timed
    // when the popup becomes visible, so change these through SetAutoHide
    // while it is up.
    bool autoHide = false;
    double autoHideDelay = 0; // seconds
    bool destroyOnHidden = true;

    // The drawing order the delayed sorting step applies.
    int _customSortingOrder = 0;

    void SetSortingOrder(int order) { _customSortingOrder = order; }
    // Switches auto-hide on; the delay counts from the end of the show.
    void SetAutoHide(double delay);

    int SortingOrder() const { return sortingOrder; }
    bool IsSortingPending() const { return _sortingPending; }
    // The catalogue name it was fetched under (its trace name), else its
    // object's name.
    std::string PopupName() const { return TraceName(); }

protected:
    const char* TraceKind() const override { return "popup"; }
    void OnShowBegan() override;
    void OnBecameVisible() override;
    void OnBecameHidden() override;
    double NextExtraTick() const override;
    void ExtraTick() override;

private:
    friend class PopupCatalogue;

    bool _sortingPending = false;
    std::int64_t _showFrame = 0;
    double _visibleSince = 0;
    std::optional<BackKey::Block> _backBlock;
};

} // namespace host
