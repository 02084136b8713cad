#pragma once

#include "host/assets/Media.h"
#include "host/engine/Component.h"
#include "host/engine/Object.h"

#include <vector>

namespace host {
class Image;
} // namespace host

namespace prankcall::Scipts::Services::AdsNative::Views {

// The cross-promotion tile an ad slot shows while no native ad is bound. It
// stands for one of the publisher's two other apps.
class FakeAdsView : public host::Component {
public:
    // Shows the picture of the tile's target.
    void SetUp();
    void SetIsgameOneTrue();
    // Leaves the picture as it is.
    void SetIsgameOneFasle();

    // Editor fields.
    host::Ref<host::Image> _image;
    // True: the first target; false: the second.
    bool isGameOne = false;
    // The two targets' pictures, first target at index 0.
    std::vector<host::Sprite> listFakeAdsView;

private:
    void ShowPicture(std::size_t index);
};

} // namespace prankcall::Scipts::Services::AdsNative::Views
