#pragma once

#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

#include <string>

namespace bench_support {

// A screen or popup body: a title, a picture and a few buttons with labels.
inline void AddContent(host::GameObject& root)
{
    host::GameObject::Create("Title", &root).AddComponent<host::Text>().SetText("Title");
    host::GameObject::Create("Picture", &root).AddComponent<host::Image>();
    for (int i = 0; i < 4; ++i) {
        auto& button = host::GameObject::Create("Button " + std::to_string(i), &root);
        button.AddComponent<host::Image>();
        button.AddComponent<host::Button>();
        host::GameObject::Create("Label", &button).AddComponent<host::Text>().SetText("Press");
    }
}

} // namespace bench_support
