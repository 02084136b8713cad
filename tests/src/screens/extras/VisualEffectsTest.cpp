/*
 * Checks effects whose outcome depends on engine time or on wired references: a crack that returns
 * itself to the object pool, a character that speaks as long as a clip plays, and controllers that
 * pass a colour on. Time is advanced in amounts that fall just before and just after a deadline,
 * so a check fails if the effect ends too early or too late. Pool counts and the host's trace
 * reveal what the objects alone do not show.
 */
#include "tests/src/screens/ScreensTestSupport.h"

#include "host/effects/ObjectPool.h"
#include "host/effects/ParticleSystem.h"
#include "host/effects/SkeletonAnimation.h"
#include "host/engine/Trace.h"
#include "host/media/AudioClip.h"
#include "host/media/AudioSource.h"
#include "host/resources/Resources.h"
#include "host/ui/Image.h"
#include "src/screens/call/BrokenScreenView.h"
#include "src/screens/extras/LightingBoltColorController.h"
#include "src/screens/extras/MuzzleColorController.h"
#include "src/screens/lists/SoundController.h"
#include "src/ui/GamePlaySound.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace screens_test {

namespace {

using host::Engine;
using host::GameObject;
using testing::ElementsAre;

// Registering, spawning and counting must all use this same path, because the pool keeps its
// objects by path.
constexpr const char* CrackPath = "Effects/BrokenScreen";

class VisualEffectsTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        Boot();
        host::Resources::RegisterTemplate(CrackPath, [](GameObject* parent) -> GameObject& {
            // Inactive until both components are added, so that the first enabling, which starts
            // the two-second wait, finds the object complete.
            auto& crack = GameObject::CreateInactive("BrokenScreen", parent);
            crack.AddComponent<host::Image>();
            crack.AddComponent<prankcall::BrokenScreenView>();
            crack.SetActive(true);
            return crack;
        });
    }

    // Returns the entries of one kind in the order they were recorded. Nothing is cleared first,
    // so an exact comparison also fails on entries left by earlier steps.
    static std::vector<std::string> TraceOf(const std::string& kind)
    {
        std::vector<std::string> texts;
        for (const auto& entry : host::Trace::Entries()) {
            if (entry.kind == kind) {
                texts.push_back(entry.text);
            }
        }
        return texts;
    }
};

TEST_F(VisualEffectsTest, TheCrackGoesBackToThePoolTwoSecondsAfterEachEnabling)
{
    GameObject& crack = host::ObjectPool::Spawn(CrackPath, nullptr);
    // 1.9 seconds is just short of the deadline, and the further 0.2 makes 2.1, just past it.
    Engine::RunFor(1.9);
    EXPECT_TRUE(crack.ActiveSelf());
    Engine::RunFor(0.2);
    EXPECT_FALSE(crack.ActiveSelf());
    EXPECT_EQ(host::ObjectPool::PooledCount(CrackPath), 1U);

    // Spawned again: two seconds from this enabling, not from the first.
    GameObject& again = host::ObjectPool::Spawn(CrackPath, nullptr);
    // The pool must hand back the very same object, or the checks on crack below would say nothing
    // about the second spawn.
    ASSERT_EQ(&again, &crack);
    Engine::RunFor(1.5);
    EXPECT_TRUE(crack.ActiveSelf());
    Engine::RunFor(0.6);
    EXPECT_FALSE(crack.ActiveSelf());
}

TEST_F(VisualEffectsTest, DisablingTheCrackEarlyCancelsItsReturn)
{
    GameObject& crack = host::ObjectPool::Spawn(CrackPath, nullptr);
    Engine::RunFor(1);
    crack.SetActive(false);
    // Taken after the disabling, so a return made by the disabling itself would not show here; the
    // pooled count of zero below covers that.
    const int returns = host::ObjectPool::ReturnCount();
    Engine::RunFor(3);
    EXPECT_EQ(host::ObjectPool::ReturnCount(), returns);
    EXPECT_EQ(host::ObjectPool::PooledCount(CrackPath), 0U);

    // Destroyed while showing: the root object's scheduler drops the wait.
    crack.SetActive(true);
    // The crack was switched on again just before, which starts a new wait. Three seconds would be
    // enough for it to fire if it outlived the object.
    Engine::Destroy(crack);
    Engine::RunFor(3);
    EXPECT_EQ(host::ObjectPool::ReturnCount(), returns);
}

TEST_F(VisualEffectsTest, ASpeakingCharacterSpeaksUntilTheGameplayClipHasEnded)
{
    // Init derives this path from type and id, so the config with id 3 below only finds its
    // character if the two agree.
    host::Resources::RegisterTemplate("Anims/FAKECALLVIDEO/FAKECALLVIDEO 3", [](GameObject* parent) -> GameObject& {
        auto& character = GameObject::Create("Character 3", parent);
        GameObject::Create("skeleton", &character).AddComponent<host::SkeletonAnimation>();
        return character;
    });
    auto& object = GameObject::CreateInactive("Speaker");
    auto& wave = GameObject::Create("wave", &object).AddComponent<host::SkeletonAnimation>();
    auto& picture = GameObject::Create("visual", &object).AddComponent<host::Image>();
    auto& speaker = object.AddComponent<prankcall::SoundController>();
    speaker.skeletonSoundWave = host::Ref<host::SkeletonAnimation>(&wave);
    speaker.sprVisualObj = host::Ref<host::Image>(&picture);
    object.SetActive(true);
    Engine::Step();

    prankcall::SoundConfig config;
    config.id = 3;
    config.type = prankcall::SoundType::FAKECALLVIDEO;
    speaker.Init(config);
    ASSERT_TRUE(speaker.anim);
    EXPECT_EQ(speaker.anim->Parent(), &picture.GetGameObject());
    ASSERT_TRUE(speaker.skeletonMain);

    prankcall::GamePlaySound* sound = prankcall::GamePlaySound::Instance();
    ASSERT_NE(sound, nullptr);
    // The clip lasts 1.0 second and starts before the speaker does. After 0.5 seconds it is still
    // playing, and after 1.1 it has ended, which must stop the speaking.
    sound->PlaySound(std::make_shared<host::AudioClip>(host::AudioClip { "Sounds/speech", 1.0 }));
    speaker.Play();
    EXPECT_TRUE(speaker._isPlay);
    // The sound wave starts before the character's skeleton, and both loop, since the clip and not
    // the animation decides when to stop.
    EXPECT_THAT(
        TraceOf("animation"), ElementsAre("Speaker/wave speak loop", "Speaker/visual/Character 3/skeleton speak loop"));
    Engine::RunFor(0.5);
    EXPECT_TRUE(speaker._isPlay);
    Engine::RunFor(0.6);
    EXPECT_FALSE(speaker._isPlay);

    // Disabled: the character goes back to the pool.
    object.SetActive(false);
    // The speaker still holds the character: it is switched off and pooled, not destroyed, so the
    // reference remains usable.
    EXPECT_FALSE(speaker.anim->ActiveSelf());
    EXPECT_EQ(host::ObjectPool::PooledCount("Anims/FAKECALLVIDEO/FAKECALLVIDEO 3"), 1U);
}

TEST_F(VisualEffectsTest, WithoutTheGameplaySoundASpeakerKeepsSpeaking)
{
    Engine::Destroy(*Engine::FindObject("GamePlaySound"));
    // The instance is checked only after a step, which gives the destruction a frame to take
    // effect.
    Engine::Step();
    ASSERT_EQ(prankcall::GamePlaySound::Instance(), nullptr);
    auto& speaker = GameObject::Create("Speaker").AddComponent<prankcall::SoundController>();
    Engine::Step();
    // Play has to work with no sound wave or character wired. With no gameplay sound to watch,
    // nothing ends the speaking.
    speaker.Play();
    Engine::RunFor(1);
    EXPECT_TRUE(speaker._isPlay);
    EXPECT_THROW(speaker.Init(prankcall::SoundConfig {}), std::logic_error);
}

TEST_F(VisualEffectsTest, TheColourControllersTintTheirEffects)
{
    const host::Color tint { 0.2F, 0.4F, 0.6F, 0.8F };
    auto& boltObject = GameObject::Create("bolt");
    auto& bolt = boltObject.AddComponent<host::LightningBolt>();
    auto& boltColor = boltObject.AddComponent<prankcall::LightingBoltColorController>();
    boltColor._lightningBoltScript = host::Ref<host::LightningBolt>(&bolt);
    prankcall::IColorController& asInterface = boltColor;
    asInterface.SetColor(tint);
    EXPECT_EQ(bolt.GlowTintColor, tint);
    // No bolt is wired to this controller, so the test only asks that SetColor gets through
    // without one.
    GameObject::Create("bare").AddComponent<prankcall::LightingBoltColorController>().SetColor(tint);

    auto& muzzle = GameObject::Create("muzzle").AddComponent<prankcall::MuzzleColorController>();
    std::vector<host::ParticleSystem*> systems;
    for (const char* name : { "sparks", "smoke", "gone" }) {
        auto& particles = GameObject::Create(name, &muzzle.GetGameObject()).AddComponent<host::ParticleSystem>();
        muzzle._particleSystems.emplace_back(&particles);
        systems.push_back(&particles);
    }
    // The third system is destroyed while its entry stays in _particleSystems. SetColor must pass
    // over it and still tint the others. The plain pointer in systems dangles from here on and is
    // not used again.
    Engine::Destroy(systems[2]->GetGameObject());
    Engine::Step();
    muzzle.SetColor(tint);
    EXPECT_EQ(systems[0]->main.startColor.color, tint);
    EXPECT_EQ(systems[1]->main.startColor.color, tint);
}

} // namespace

} // namespace screens_test
