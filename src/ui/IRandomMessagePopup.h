#pragma once

namespace prankcall {

// The component of the random call/message popup that the screen registry
// prepares before pushing it. The popup itself belongs to the prank screens,
// which sit above this framework, so the registry knows it by this interface.
class IRandomMessagePopup {
public:
    virtual ~IRandomMessagePopup() = default;
    // 0 selects the chat view, 1 the call view.
    virtual void Init(int typeView) = 0;

protected:
    IRandomMessagePopup() = default;
    IRandomMessagePopup(const IRandomMessagePopup&) = default;
    IRandomMessagePopup& operator=(const IRandomMessagePopup&) = default;
};

} // namespace prankcall
