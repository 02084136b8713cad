#pragma once

#include "host/engine/Component.h"

namespace host {

class GameObject;

// Settings for an object and everything under it: alpha, whether its
// controls take input and whether it takes touches at all. Groups nest: a
// group limits what its descendants may do unless it ignores parent groups.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Walking up from `object` through the enabled groups on it and its
    // ancestors, stopping after a group that ignores its parents.
    static bool AllowsInteraction(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);
    static float EffectiveAlpha(const GameObject& object);
};

} // namespace host
