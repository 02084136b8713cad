#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/messaging/DisposableBag.h"
#include "host/schedule/Routine.h"

namespace host {
class Image;
}

namespace prankcall {

struct RefreshBackground;

struct LoadingEvents;

// Shows the selected background's full picture on an image, refreshed when
// the background service has loaded and whenever the selection changes.
// Until then the image keeps the picture the scene gave it.
class BackgroundController : public host::Component {
public:
    // Editor field.
    host::Ref<host::Image> bgImage;
    host::DisposableBag _compositeDisposable;

    // A selection the catalogue does not have leaves the image as it is.
    void Refresh();
    void OnBackgroundDataLoaded(const LoadingEvents& message);
    void OnRefreshBackground(const RefreshBackground& message);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    host::Routine RefreshNextFrame();
};

} // namespace prankcall
