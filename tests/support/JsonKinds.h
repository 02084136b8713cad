#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>

namespace testing_support {

// Equal values of equal kinds all the way down: nlohmann's == takes an
// unsigned 1 and a signed 1 as equal, the record readers do not.
inline bool SameKinds(const nlohmann::json& a, const nlohmann::json& b)
{
    if (a.type() != b.type() || a != b) {
        return false;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!SameKinds(a[i], b[i])) {
                return false;
            }
        }
    } else if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!SameKinds(it.value(), b.at(it.key()))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace testing_support
