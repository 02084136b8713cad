#pragma once

#include <cstddef>
#include <type_traits>

namespace host::detail {

std::size_t NextTypeIndex();

// A small dense number per message type, given on first use and stable for
// the process, so that the buses find a type's receivers by indexing a table
// instead of hashing or comparing type names.
template<class T> std::size_t TypeIndex()
{
    using Key = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Key, T>) {
        static const std::size_t index = NextTypeIndex();
        return index;
    } else {
        return TypeIndex<Key>();
    }
}

} // namespace host::detail
