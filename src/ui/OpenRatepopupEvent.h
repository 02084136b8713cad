#pragma once

namespace prankcall {

// Broker record: the rating popup starts showing.
struct OpenRatepopupEvent { };

} // namespace prankcall
