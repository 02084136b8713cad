#pragma once

#include "host/ui/BackKey.h"
#include "host/ui/UIView.h"

#include <memory>
#include <string>

namespace prankcall {

// Base of every main screen: its view id, what happens when it has finished
// showing or hiding, and the back-key rule. Every view hears every back press
// from its creation on, visible or not; CanBack tells whether to act on it.
class BaseCustomUIView : public host::UIView {
public:
    // The id under which the screen registry files the view.
    virtual std::string ViewId() const { return ""; }
    // Run when the view has finished showing: it becomes the registry's current view.
    virtual void ExtraActionOnVisible();
    // Run when the view has finished hiding.
    virtual void ExtraActionOnHidden();
    // Only a fully visible view with no stacked popup still counted as shown
    // may go back.
    virtual bool CanBack();
    virtual void OnBackPressed(const host::BackSignal& signal);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Released with the view, so a press never reaches a destroyed view.
    std::unique_ptr<host::BackKeyReceiver> backButtonReceiver;
};

} // namespace prankcall
