#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/listview/IListViewDelegate.h"
#include "host/messaging/DisposableBag.h"
#include "host/messaging/SubscriptionToken.h"
#include "host/schedule/Task.h"
#include "src/data/SoundConfig.h"
#include "src/screens/shared/SpritesUi.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace host {
class Button;
class GameObject;
class ListView;
class ListViewCell;
class Template;
class Text;
class UIView;
struct VideoClip;
} // namespace host

namespace prankcall {

struct CameraPermissionDeniedEvent;
struct ClickToSoundItemEvent;

// The character list, "SelectGunView": the characters of one prank type,
// three to a row, and the pick of one of them. A pick taken from a tile or
// from the random popup is served here while the list shows: a locked
// character is unlocked with a rewarded video, a call asks for the camera,
// and the next screen opens (the chat, the incoming call or, for a pick from
// the popup, the call itself).
//
// Also the data source of its list view. Created once with the other screens
// and kept for the run. The flows it starts (loads and waits) stop at their
// next step once the component is gone.
class SelectGunViewController : public host::Component, public host::IListViewDelegate {
public:
    using SpritesUi = prankcall::SpritesUi;

    static constexpr int NUMBER_CELL_PER_ROW = 3;
    static constexpr float CELL_HEIGHT = 325.0F;

    // Editor fields.
    host::Ref<host::Button> backButton;
    host::Ref<host::Button> settingButton;
    host::Ref<host::GameObject> coverGradientBg;
    host::Ref<host::GameObject> decorTitle;
    host::Ref<host::Text> titleLocalize;
    // Entry 0 the back button's pictures, entry 1 the settings button's.
    std::vector<SpritesUi> spritesUis;
    host::Ref<host::ListView> scroller;
    // The row template: a SoundCellView with its three tiles.
    std::shared_ptr<const host::Template> cellPrefab;

    // The characters of the type, less the remotely hidden positions, and
    // the look. Only FAKECALLVIDEO and FAKEMESSAGE have lists. The list view
    // is not reloaded here: that happens when the view starts to show.
    void Init(SoundType type);

    int GetNumberOfCells(host::ListView& listView) override;
    float GetCellViewSize(host::ListView& listView, int dataIndex) override;
    host::ListViewCell& GetCellView(host::ListView& listView, int dataIndex, int cellIndex) override;

    void OnGunUnlocked();
    void OnClickBackButton();
    void OnClickToSound(const ClickToSoundItemEvent& record);
    // Whether the list still stands to open the next screen: showing or shown.
    bool ValidateCurrentView();
    void ReleaseCachedVideoClip();

    const std::vector<SoundConfig>& Data() const;
    // The character picked last.
    const SoundConfig& CurrentPick() const { return _soundConfig; }
    const std::shared_ptr<const host::VideoClip>& CachedVideoClip() const { return _videoClipCached; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowUi(SoundType type);
    void SetUpUi(bool isOld);
    void ActionOnShow();
    void ActionOnHide();
    void OnCameraPermissionGranted();
    void OnCameraPermissionDenied(const CameraPermissionDeniedEvent& record);

    // The flows a pick starts; none of them is awaited by its starter.
    host::Task<void> OpenNextScene(SoundConfig soundConfig, bool isUnlock);
    void OpenMessageFlow(bool isUnlockSound);
    host::Task<void> OpenMessageFlowFromNotification();
    host::Task<void> OpenIncomingCallLoadingFlow(bool isUnlockSound);
    host::Task<void> ShowVideoCallFromNoti();

    std::vector<host::SubscriptionToken> _subscriptionTokens;
    int _numberCellPerRow = NUMBER_CELL_PER_ROW;
    std::optional<std::vector<SoundConfig>> _data;
    host::Ref<host::UIView> _viewRef;
    host::DisposableBag _disposable;
    std::shared_ptr<const host::VideoClip> _videoClipCached;
    host::DisposableBag _compositeDisposable;
    SoundConfig _soundConfig;
};

} // namespace prankcall
