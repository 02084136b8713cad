#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace prankcall {

// A map from 32-bit keys to values, kept as one array sorted by key. Copying
// it is a single allocation, which keeps cheap the copy of a record that
// every save takes on the calling thread.
template<class V> class FlatKeyMap {
public:
    using key_type = int32_t;
    using mapped_type = V;
    using value_type = std::pair<int32_t, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    FlatKeyMap() = default;
    // In any order; a key given twice keeps its last value.
    explicit FlatKeyMap(std::vector<value_type> entries)
        : _entries(std::move(entries))
    {
        // Entries read back from a save come in key order already.
        const auto unordered = std::adjacent_find(_entries.begin(), _entries.end(),
            [](const value_type& left, const value_type& right) { return left.first >= right.first; });
        if (unordered == _entries.end()) {
            return;
        }
        std::stable_sort(_entries.begin(), _entries.end(),
            [](const value_type& left, const value_type& right) { return left.first < right.first; });
        // Of each run of one key, the last entry is the one kept.
        auto kept = _entries.begin();
        for (auto at = _entries.begin(); at != _entries.end(); ++at) {
            if (kept != _entries.begin() && std::prev(kept)->first == at->first) {
                *std::prev(kept) = std::move(*at);
            } else {
                if (kept != at) {
                    *kept = std::move(*at);
                }
                ++kept;
            }
        }
        _entries.erase(kept, _entries.end());
    }
    FlatKeyMap(std::initializer_list<value_type> entries)
        : FlatKeyMap(std::vector<value_type>(entries))
    {
    }

    // The key's value, added as V{} when absent.
    V& operator[](int32_t key)
    {
        const auto at = LowerBound(key);
        if (at != _entries.end() && at->first == key) {
            return at->second;
        }
        return _entries.insert(at, value_type { key, V {} })->second;
    }

    // Null when absent.
    const V* Find(int32_t key) const
    {
        const auto at = std::lower_bound(_entries.begin(), _entries.end(), key,
            [](const value_type& entry, int32_t wanted) { return entry.first < wanted; });
        return at != _entries.end() && at->first == key ? &at->second : nullptr;
    }

    bool Contains(int32_t key) const { return Find(key) != nullptr; }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    bool operator==(const FlatKeyMap&) const = default;

private:
    typename std::vector<value_type>::iterator LowerBound(int32_t key)
    {
        return std::lower_bound(_entries.begin(), _entries.end(), key,
            [](const value_type& entry, int32_t wanted) { return entry.first < wanted; });
    }

    std::vector<value_type> _entries;
};

} // namespace prankcall
