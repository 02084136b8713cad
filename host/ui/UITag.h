#pragma once

#include "host/engine/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace host {

// A category and a name on a UI object (a canvas), by which code finds it.
class UITag : public Component {
public:
    UITag();
    UITag(std::string tagCategory, std::string tagName);

    std::string category;
    std::string name;

    // The first live tag with both, in order of creation, whatever its
    // object's activity; none when there is none.
    static UITag* Find(std::string_view tagCategory, std::string_view tagName);
    static std::vector<UITag*> FindAll(std::string_view tagCategory, std::string_view tagName);
};

} // namespace host
