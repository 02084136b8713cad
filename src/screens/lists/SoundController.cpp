#include "src/screens/lists/SoundController.h"

#include "host/effects/ObjectPool.h"
#include "host/effects/SkeletonAnimation.h"
#include "host/engine/GameObject.h"
#include "host/schedule/Timing.h"
#include "host/ui/Image.h"
#include "src/core/GameSingleton.h"
#include "src/core/SoundConfigExtension.h"
#include "src/ui/GamePlaySound.h"

#include <stdexcept>

namespace prankcall {

void SoundController::Start()
{
    _timing = host::Ref<host::Timing>(GameSingleton::Instance().GameTiming());
}

void SoundController::OnEnable()
{
    _isPlay = false;
}

void SoundController::Init(const SoundConfig& soundConfig)
{
    host::Image* picture = sprVisualObj.Get();
    if (picture == nullptr) {
        throw std::logic_error("SoundController has no sprVisualObj to spawn the animation under");
    }
    _soundConfig = soundConfig;
    host::GameObject& spawned
        = host::ObjectPool::Spawn(SoundConfigExtension::GetPrefabPath(soundConfig), &picture->GetGameObject());
    anim = host::Ref<host::GameObject>(&spawned);
    skeletonMain = host::Ref<host::SkeletonAnimation>(spawned.GetComponentInChildren<host::SkeletonAnimation>());
}

void SoundController::Play()
{
    _isPlay = true;
    if (host::SkeletonAnimation* wave = skeletonSoundWave.Get()) {
        wave->SetAnimation(speakAnimationName);
    }
    if (host::SkeletonAnimation* character = skeletonMain.Get()) {
        character->SetAnimation(speakAnimationName);
    }
}

void SoundController::Update()
{
    if (!_isPlay) {
        return;
    }
    // A scene without the gameplay sound has no clip to wait for.
    const GamePlaySound* sound = GamePlaySound::Instance();
    if (sound != nullptr && sound->audioSource && sound->CheckFinishSound()) {
        _isPlay = false;
    }
}

void SoundController::OnDisable()
{
    _isPlay = false;
    if (host::GameObject* spawned = anim.Get()) {
        host::ObjectPool::Return(*spawned);
    }
}

void SoundController::OnDestroy()
{
    if (_timeCounterHandle && _timing) {
        _timing->Kill(_timeCounterHandle);
    }
}

void SoundController::SetActive(bool active)
{
    GetGameObject().SetActive(active);
}

void SoundController::Test()
{
    if (_isPlay) {
        _isPlay = false;
    }
}

} // namespace prankcall
