#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

#include <string>

namespace host {
class Image;
class UIPopup;
} // namespace host

namespace prankcall {

struct SoundConfig;

// One face of the random call/message popup: the chat message or a video-call
// layout. The popup chooses one view per show and drives it through these
// four steps; a view object stays inactive until the popup chooses it.
class BaseNotificationView : public host::Component {
public:
    // The view is chosen for a show: bind the buttons to that popup.
    virtual void Init(host::UIPopup& popup) = 0;
    // The popup has finished showing.
    virtual void Active() = 0;
    // The popup starts hiding.
    virtual void Deactive() = 0;
    // Right after Init: the character of this show.
    virtual void SetData(const SoundConfig& config) = 0;

protected:
    // The accept of both views: marks the pick as coming from the popup,
    // disarms and cancels the random timer, publishes the pick for whichever
    // screen is up, then hides the popup (when it is still there).
    static void AcceptPick(const SoundConfig& config, const host::Ref<host::UIPopup>& popup);
    // Shows the picture of the key from the asset catalogue; an empty key
    // shows none. A missing image is left alone.
    static void ShowPicture(host::Image* image, const std::string& key);
    // "key_{type}_{id}": the term of the character's name or message line.
    static std::string CharacterTerm(const SoundConfig& config);
};

} // namespace prankcall
