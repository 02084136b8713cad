/*
 * Attaches a one-shot sound to the control on the same object, if there is one.
 */
#include "src/ui/ButtonClickSound.h"

#include "host/engine/GameObject.h"
#include "host/media/SoundManager.h"
#include "host/ui/Selectable.h"

namespace prankcall {

void ButtonClickSound::Start()
{
    auto* selectable = GetGameObject().GetComponent<host::Selectable>();
    if (selectable == nullptr) {
        return;
    }
    // The clip is copied at start, so assigning another one to the field later does not change
    // what plays.
    selectable->onPointerUp.AddListener([clip = sound] {
        host::SoundManager::SfxOptions options;
        options.loop = false;
        options.delay = 0;
        options.volume = host::SoundManager::Default;
        options.pitch = host::SoundManager::Default;
        options.duckVolume = 0;
        options.duckPitch = 1;
        host::SoundManager::PlaySfx(clip, std::move(options));
    });
}

} // namespace prankcall
