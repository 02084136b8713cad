/*
 * Reloads the active scene on a click; the scene index is read at the click, not at start.
 */
#include "src/ui/ButtonReset.h"

#include "host/engine/Engine.h"
#include "host/ui/Button.h"

#include <stdexcept>

namespace prankcall {

void ButtonReset::Start()
{
    host::Button* button = openGunViewButton.Get();
    if (button == nullptr) {
        throw std::logic_error("ButtonReset has no openGunViewButton");
    }
    button->onClick.AddListener([] { host::Engine::LoadScene(host::Engine::ActiveSceneIndex()); });
}

} // namespace prankcall
