// Every public header of the module on its own first, so that a missing
// include shows here.
#include "host/messaging/DisposableBag.h"
#include "host/messaging/HubMessage.h"
#include "host/messaging/IMessageHub.h"
#include "host/messaging/MessageBroker.h"
#include "host/messaging/MessageHub.h"
#include "host/messaging/Observable.h"
#include "host/messaging/Observer.h"
#include "host/messaging/Subscription.h"
#include "host/messaging/SubscriptionToken.h"
#include "host/messaging/TypeIndex.h"
#include "host/messaging/WhenAll.h"

#include <gtest/gtest.h>

namespace {

struct First { };
struct Second { };

TEST(MessagingTypeIndex, IsStablePerTypeAndIgnoresQualifiers)
{
    EXPECT_EQ(host::detail::TypeIndex<First>(), host::detail::TypeIndex<First>());
    EXPECT_EQ(host::detail::TypeIndex<First>(), host::detail::TypeIndex<const First&>());
    EXPECT_NE(host::detail::TypeIndex<First>(), host::detail::TypeIndex<Second>());
}

} // namespace
