#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/media/AudioClip.h"

namespace host {
class AudioSource;
}

namespace prankcall {

// The audio source of the gameplay sound; the settings popup mutes it. The
// first one to come alive stays the instance.
class GamePlaySound : public host::Component {
public:
    // The active one, or null.
    static GamePlaySound* Instance();

    // Editor values.
    host::Ref<host::AudioSource> audioSource;
    host::AudioClipRef audioClipTest;

    void PlaySound(const host::AudioClipRef& clip);
    void PauseSound(const host::AudioClipRef& clip);
    // True silences the source.
    void OnOffSound(bool value);
    void LoopSound(bool value);
    bool IsPlaySound() const;
    // True only when the play position is exactly the clip's length.
    bool CheckFinishSound() const;
    void StopSound();

protected:
    void Awake() override;

private:
    host::AudioSource& Source() const;
};

} // namespace prankcall
