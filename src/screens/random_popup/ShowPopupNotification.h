#pragma once

namespace prankcall {

// Broker record: the random call/message popup starts showing. Nothing in
// the app listens; it is there for whoever wants to know.
struct ShowPopupNotification { };

} // namespace prankcall
