#pragma once

#include "host/engine/Component.h"
#include "host/engine/Math.h"
#include "host/engine/Object.h"
#include "host/schedule/Routine.h"
#include "src/data/SoundConfig.h"

#include <functional>
#include <string>

namespace host {
class GameObject;
class Image;
class SkeletonAnimation;
class Timing;
} // namespace host

namespace prankcall {

// A speaking character: the character's animation, spawned from the object
// pool, and a sound wave play "speak" until the gameplay sound's clip has
// played to its end.
class SoundController : public host::Component {
public:
    bool _isPlay = false;
    // Editor fields.
    host::Ref<host::SkeletonAnimation> skeletonSoundWave;
    std::string speakAnimationName = "speak";
    // The picture the character's animation is spawned under.
    host::Ref<host::Image> sprVisualObj;

    host::Ref<host::SkeletonAnimation> skeletonMain;
    host::Ref<host::GameObject> anim;
    int _currentEnergy = 0;
    SoundConfig _soundConfig;
    std::function<void()> _onFire;
    std::function<void()> _outOfEnergyAction;
    float _revEnergyValue = 0;
    host::RoutineHandle _timeCounterHandle;
    host::Ref<host::Timing> _timing;
    host::Vector2 scaleBegin { 0.45F, 0.45F };
    host::Vector2 scaleTo { 0.4F, 0.4F };

    // Spawns the character's animation under the picture. std::logic_error
    // without a picture; std::invalid_argument when the entry's path holds
    // no template.
    void Init(const SoundConfig& soundConfig);
    void Play();
    void SetActive(bool active);
    void Test();
    void ONFire(std::function<void()> action) { _onFire = std::move(action); }
    void OutOfEnergyAction(std::function<void()> action) { _outOfEnergyAction = std::move(action); }
    int CurrentEnergy() const { return _currentEnergy; }
    float CurrentEnergyPercent() const { return _revEnergyValue * static_cast<float>(_currentEnergy); }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace prankcall
