/*
 * Finds tags by category and name through a process-wide list of weak references. The constructors
 * fill the list, and results come in construction order.
 */
#include "host/ui/UITag.h"

#include "host/engine/GameObject.h"
#include "host/engine/Object.h"
#include "host/engine/ProcessState.h"

#include <algorithm>

namespace host {

namespace {

std::vector<Ref<UITag>>& Tags()
{
    static std::vector<Ref<UITag>> tags;
    return tags;
}

const ResetRegistration reset { [] { Tags().clear(); } };

} // namespace

UITag::UITag()
    : UITag({}, {})
{
}

UITag::UITag(std::string tagCategory, std::string tagName)
    : category(std::move(tagCategory))
    , name(std::move(tagName))
{
    auto& tags = Tags();
    // Entries for tags that are gone are removed at each construction, which keeps the list from
    // growing with them.
    std::erase_if(tags, [](const Ref<UITag>& tag) { return !tag; });
    tags.emplace_back(this);
}

std::vector<UITag*> UITag::FindAll(std::string_view tagCategory, std::string_view tagName)
{
    std::vector<UITag*> found;
    for (const auto& ref : Tags()) {
        UITag* tag = ref.Get();
        // Compares the tag's current fields, so a category or name changed after construction
        // counts. Objects waiting to be destroyed are left out.
        if (tag != nullptr && tag->category == tagCategory && tag->name == tagName
            && !tag->GetGameObject().IsDestroyRequested()) {
            found.push_back(tag);
        }
    }
    return found;
}

UITag* UITag::Find(std::string_view tagCategory, std::string_view tagName)
{
    auto found = FindAll(tagCategory, tagName);
    return found.empty() ? nullptr : found.front();
}

} // namespace host
