/*
 * Answers what the canvas groups above an object permit, through one shared upward walk. The two
 * flag queries stop at the first group that says no, while alpha multiplies through every group
 * reached.
 */
#include "host/ui/CanvasGroup.h"

#include "host/engine/GameObject.h"

namespace host {

namespace {

// Calls `visit` for each enabled group from `object` upwards; `visit`
// returns false to stop.
template<class F> void ForEachGroup(const GameObject& object, F&& visit)
{
    for (const GameObject* current = &object; current != nullptr; current = current->Parent()) {
        bool stop = false;
        for (auto* group : current->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) {
                continue;
            }
            if (!visit(*group)) {
                return;
            }
            // Only noted here, so the remaining groups on the same object still count before the
            // walk ends.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) {
            return;
        }
    }
}

} // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& object)
{
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        // Returning the flag ends the walk on false, so a parent's true cannot overwrite it.
        allowed = group.interactable;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object)
{
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        blocks = group.blocksRaycasts;
        return blocks;
    });
    return blocks;
}

float CanvasGroup::EffectiveAlpha(const GameObject& object)
{
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        // Nested groups at 0.5 and 0.5 give 0.25.
        alpha *= group.alpha;
        return true;
    });
    return alpha;
}

} // namespace host
