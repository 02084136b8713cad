#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/schedule/Routine.h"

#include <vector>

namespace host {
class Button;
class GameObject;
class UIPopup;
} // namespace host

namespace prankcall {

// The rating popup: one to five stars, a five-star pick goes to the store's
// rating dialog and any other pick is thanked; it closes itself 1.75 s after
// a confirm. While it is up the rectangle ad replaces the banners; closing
// over the call-ended screen restores that screen's ads.
class RatePopup : public host::Component {
public:
    static constexpr double CloseDelay = 1.75;
    static constexpr int PreselectedStar = 3;
    static constexpr int FiveStars = 4;

    // Editor fields.
    host::Ref<host::Button> closeButton;
    host::Ref<host::GameObject> showThankyou;
    std::vector<host::Ref<host::GameObject>> starObjects;

    // 0-based: 0 is one star, 4 five stars.
    void OnClickStar(int star);
    void OnConfirm();
    void ActionOnShow();
    void ActionOnHide();
    void SetData(int lastAdsType) { _lastAdsType = lastAdsType; }

    int Star() const { return _star; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    host::Routine CloseLater();

    host::Ref<host::UIPopup> _refPopup;
    int _star = 0;
    int _lastAdsType = 0;
    std::vector<host::RoutineHandle> _closeRoutines;
};

} // namespace prankcall
