/*
 * Combines three view flags; one set flag makes the answer false.
 */
#include "src/core/UIViewExtensions.h"

#include "host/ui/UIView.h"

namespace prankcall {

bool UIViewExtensions::IsViewVisible(const host::UIView& view)
{
    return !view.IsHidden() && !view.IsHiding() && !view.IsShowing();
}

} // namespace prankcall
