#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/messaging/DisposableBag.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/UIView.h"
#include "src/data/SoundConfig.h"

namespace prankcall {

// The home screen: two pulsing buttons that open the character list of the
// video calls or of the chats, the rectangle ad, the random call/message
// timer and the hint of the very first visit. Created once and kept for the
// run.
class SelectModeViewController : public host::Component {
public:
    // Editor fields.
    host::Ref<host::Button> fakeCallVideoButton;
    host::Ref<host::Button> fakeMessageButton;
    host::Ref<host::Image> imageTut;

    // A mode button was released: the list of that type, provided the home
    // screen is fully shown (a release during its animation is dropped).
    void OnClick(SoundType type);
    void ShowTut();

protected:
    void Start() override;

private:
    void ActionOnShow();
    void ActionOnHide();

    host::Ref<host::UIView> _refView;
    host::DisposableBag _compositeDisposable;
};

} // namespace prankcall
