#pragma once

namespace prankcall {

// Broker record: the random call/message popup starts hiding.
struct HiddenPopupNotification { };

} // namespace prankcall
