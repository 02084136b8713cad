/*
 * Turns the isGameOne flag into an index, 0 or 1, into the tile's picture list; a list too short
 * throws before the image is touched.
 */
#include "src/bridge/FakeAdsView.h"

#include "host/ui/Image.h"

#include <stdexcept>
#include <string>

namespace prankcall::Scipts::Services::AdsNative::Views {

void FakeAdsView::SetUp()
{
    ShowPicture(isGameOne ? 0 : 1);
}

void FakeAdsView::SetIsgameOneTrue()
{
    // Stays set even when ShowPicture throws.
    isGameOne = true;
    ShowPicture(0);
}

void FakeAdsView::SetIsgameOneFasle()
{
    // The second picture appears only with the next SetUp.
    isGameOne = false;
}

void FakeAdsView::ShowPicture(std::size_t index)
{
    if (index >= listFakeAdsView.size()) {
        throw std::out_of_range("the cross-promotion tile has " + std::to_string(listFakeAdsView.size())
            + " pictures, none for target " + std::to_string(index));
    }
    _image->SetSprite(listFakeAdsView[index]);
}

} // namespace prankcall::Scipts::Services::AdsNative::Views
