/*
 * Hands out consecutive numbers from 0, without duplicates even when threads race.
 */
#include "host/messaging/TypeIndex.h"

#include <atomic>

namespace host::detail {

std::size_t NextTypeIndex()
{
    static std::atomic<std::size_t> next { 0 };
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace host::detail
