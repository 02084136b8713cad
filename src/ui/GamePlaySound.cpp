/*
 * Drives one audio source for gameplay and keeps a process-wide slot through which other code
 * reaches it. Awake claims the slot only while it is empty. Methods that touch the audio source
 * get it through Source, which throws when none is assigned.
 */
#include "src/ui/GamePlaySound.h"

#include "host/engine/ProcessState.h"
#include "host/media/AudioSource.h"

#include <stdexcept>

namespace prankcall {

namespace {

host::Ref<GamePlaySound>& Slot()
{
    static host::Ref<GamePlaySound> instance;
    return instance;
}

// Empties the slot on a reset, so a reference from before it cannot keep Awake from claiming the
// slot.
const host::ResetRegistration reset { [] { Slot().Reset(); } };

} // namespace

GamePlaySound* GamePlaySound::Instance()
{
    return Slot().Get();
}

void GamePlaySound::Awake()
{
    if (!Slot()) {
        Slot() = host::Ref<GamePlaySound>(this);
    }
}

host::AudioSource& GamePlaySound::Source() const
{
    host::AudioSource* source = audioSource.Get();
    if (source == nullptr) {
        throw std::logic_error("GamePlaySound has no audioSource");
    }
    return *source;
}

void GamePlaySound::PlaySound(const host::AudioClipRef& clip)
{
    host::AudioSource& source = Source();
    source.clip = clip;
    source.Play();
}

void GamePlaySound::PauseSound(const host::AudioClipRef& clip)
{
    host::AudioSource& source = Source();
    source.clip = clip;
    source.Pause();
}

void GamePlaySound::OnOffSound(bool value)
{
    Source().mute = value;
}

void GamePlaySound::LoopSound(bool value)
{
    Source().loop = value;
}

bool GamePlaySound::IsPlaySound() const
{
    return Source().IsPlaying();
}

bool GamePlaySound::CheckFinishSound() const
{
    const host::AudioSource& source = Source();
    // No clip counts as not finished. For a clip of 2.0 seconds, position 1.98 gives false and 2.0
    // gives true.
    return source.clip != nullptr && source.Time() == source.clip->length;
}

void GamePlaySound::StopSound() { }

} // namespace prankcall
