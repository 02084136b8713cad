#pragma once

namespace host {
class UIView;
}

namespace prankcall {

class UIViewExtensions {
public:
    // Only a fully shown view counts: one still animating in or out does not.
    static bool IsViewVisible(const host::UIView& view);
};

} // namespace prankcall
