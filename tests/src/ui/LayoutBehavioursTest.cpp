/*
 * Checks small UI behaviours one at a time: panel position and scale, time text, localised prefix,
 * sounds, scene reset and dropdown log. Each test builds its own objects on the host engine, sets
 * the component's fields, triggers it by activation, an engine step or a direct call, and reads
 * back the transform, text, audio state or log. Objects created inactive are switched on only
 * after their fields are set, so that their components start with those in place.
 */
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/engine/Trace.h"
#include "host/localization/Localization.h"
#include "host/media/AudioSource.h"
#include "host/media/SoundManager.h"
#include "host/ui/Button.h"
#include "host/ui/Dropdown.h"
#include "host/ui/ProgressText.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "src/core/GameSingleton.h"
#include "src/ui/AutoFitParent.h"
#include "src/ui/ButtonClickSound.h"
#include "src/ui/ButtonReset.h"
#include "src/ui/DropdownTime.h"
#include "src/ui/GamePlaySound.h"
#include "src/ui/PositionBaseOnBannerType.h"
#include "src/ui/ProgressTargetLocalize.h"
#include "src/ui/ScaleBaseOnScreenRatio.h"
#include "src/ui/ShowTimeSlider.h"
#include "src/ui/dp2px.h"
#include "tests/support/HostTest.h"

#include <cmath>
#include <limits>

namespace {

using host::Engine;
using host::GameObject;

class LayoutBehavioursTest : public testing_support::HostTest {
protected:
    static std::vector<std::string> TraceTexts(std::string_view kind)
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

TEST_F(LayoutBehavioursTest, ThePanelMovesByBannerKind)
{
    auto& panel = GameObject::Create("BottomPanel");
    panel.Rect().anchoredPosition = { 12.0F, 0.0F };
    auto& position = panel.AddComponent<prankcall::PositionBaseOnBannerType>();
    // Two different offsets show which field was used: kind 0 takes the first, and the other kinds
    // tried, even 7 and -1, take the second.
    position.positionBannerType = 180;
    position.positionNativeSmallType = 420;
    struct Case {
        int kind;
        float y;
    };
    for (const Case& c : { Case { 0, 180 }, Case { 1, 420 }, Case { 2, 420 }, Case { 7, 420 }, Case { -1, 420 } }) {
        position.SetTypeAndRefreshPosition(c.kind);
        EXPECT_EQ(panel.Rect().anchoredPosition.y, c.y) << c.kind;
        EXPECT_EQ(panel.Rect().anchoredPosition.x, 12.0F) << "x unchanged";
    }
}

TEST_F(LayoutBehavioursTest, TheScaleFollowsTheScreenRatioBetween16To9And23To9)
{
    struct Case {
        int width;
        int height;
        // How far the ratio lies between 16:9 (0) and 23:9 (1), held within those ends. 1080 x
        // 2160 has the ratio 2, so (2 - 16/9) / (7/9) = 0.2857; 1536 x 2048 has 1.333, below 16:9,
        // hence 0. 2400 x 1080 equals 1080 x 2400 because the long side is divided by the short
        // one.
        float t;
    };
    for (const Case& c : { Case { 1536, 2048, 0.0F }, Case { 1080, 1920, 0.0F }, Case { 1080, 2160, 0.2857F },
             Case { 1080, 2400, 0.5714F }, Case { 2400, 1080, 0.5714F }, Case { 1080, 2520, 0.7143F },
             Case { 1080, 2760, 1.0F }, Case { 1080, 3200, 1.0F } }) {
        host::ProcessState::ResetAll();
        // The size has to be in place before the panel is enabled, as the scale is applied then
        // and is checked without a step in between.
        host::Screen::SetSize(c.width, c.height);
        prankcall::GameSingleton::Instance();
        auto& object = GameObject::CreateInactive("Panel");
        auto& scale = object.AddComponent<prankcall::ScaleBaseOnScreenRatio>();
        // One axis grows from 1 to 2 while the other falls from 2 to 1, so mixing up the two ends
        // would show on both.
        scale.scaleAt169 = { 1.0F, 2.0F, 1.0F };
        scale.scaleAt239 = { 2.0F, 1.0F, 1.0F };
        object.SetActive(true);
        const auto& applied = object.Rect().localScale;
        EXPECT_NEAR(applied.x, 1.0F + c.t, 1e-4) << c.width << "x" << c.height;
        EXPECT_NEAR(applied.y, 2.0F - c.t, 1e-4) << c.width << "x" << c.height;
        EXPECT_EQ(applied.z, 1.0F);
    }
}

TEST_F(LayoutBehavioursTest, TheScaleIsSetAgainOnEachEnableAndAnUnsetScaleBecomesOne)
{
    prankcall::GameSingleton::Instance();
    auto& object = GameObject::Create("Panel");
    auto& scale = object.AddComponent<prankcall::ScaleBaseOnScreenRatio>();
    // A zero vector counts as unset and becomes (1, 1, 1); the second OnValidate shows that a
    // value already set is left alone.
    scale.scaleAt169 = {};
    scale.OnValidate();
    EXPECT_EQ(scale.scaleAt169, (host::Vector3 { 1, 1, 1 }));
    scale.scaleAt169 = { 3, 3, 3 };
    scale.OnValidate();
    EXPECT_EQ(scale.scaleAt169, (host::Vector3 { 3, 3, 3 }));

    // With (3, 3, 3) at both ends the result does not depend on the screen size. The fields
    // changed after the first enable, so the new scale has to come from the second one.
    scale.scaleAt239 = { 3, 3, 3 };
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(object.Rect().localScale, (host::Vector3 { 3, 3, 3 }));
}

TEST_F(LayoutBehavioursTest, ThePlayTimeText)
{
    auto& label = GameObject::Create("Time").AddComponent<host::Text>();
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are cut, not rounded, so 59.9 gives 59. The hours appear from 3600 on: 3725 = 3600 +
    // 2 * 60 + 5 reads 01:02:05. Negative and NaN times read as zero.
    for (const Case& c : { Case { 0.0F, "00:00" }, Case { -3.0F, "00:00" }, Case { 59.9F, "00:59" },
             Case { 65.0F, "01:05" }, Case { 3600.0F, "01:00:00" }, Case { 3725.0F, "01:02:05" },
             Case { std::numeric_limits<float>::quiet_NaN(), "00:00" } }) {
        prankcall::ShowTimeSlider::DisplayTime(&label, c.seconds);
        EXPECT_EQ(label.GetText(), c.text) << c.seconds;
    }
    // There is no result to check; the call only has to return without using the null label.
    prankcall::ShowTimeSlider::DisplayTime(nullptr, 10.0F);
}

TEST_F(LayoutBehavioursTest, ShowTimeMovesTheSliderAndWritesTheRunTime)
{
    auto& object = GameObject::Create("Player");
    auto& slider = object.AddComponent<host::Slider>();
    auto& label = GameObject::Create("Time", &object).AddComponent<host::Text>();
    auto& show = object.AddComponent<prankcall::ShowTimeSlider>();
    show.slider = host::Ref<host::Slider>(&slider);
    show.textTime = host::Ref<host::Text>(&label);
    // The slider gets 30 / 120 = 0.25, while the text shows the first argument and not the second.
    show.ShowTime(30.0F, 120.0F);
    EXPECT_FLOAT_EQ(slider.Value(), 0.25F);
    EXPECT_EQ(label.GetText(), "00:30");
}

TEST_F(LayoutBehavioursTest, TheProgressTextTakesTheLocalisedPrefix)
{
    host::Localization::Instance().LoadTerms(
        R"({"languages":[{"name":"English","code":"en"}],"terms":{"key_loading":{"English":"Loading"}}})", "terms");
    auto& object = GameObject::CreateInactive("Progress");
    auto& label = object.AddComponent<host::Text>();
    auto& target = object.AddComponent<host::ProgressText>();
    target.text = host::Ref<host::Text>(&label);
    object.AddComponent<prankcall::ProgressTargetLocalize>()._localizedString = "key_loading";
    object.SetActive(true);
    Engine::Step();
    // The term is just the word; the space after it is added on the way and keeps the prefix apart
    // from what follows.
    EXPECT_EQ(target.Prefix(), "Loading ");
}

TEST_F(LayoutBehavioursTest, WithoutItsTargetTheProgressLocalizerLogsOnceAndLeavesTheTextAlone)
{
    auto& object = GameObject::CreateInactive("Progress");
    auto& label = object.AddComponent<host::Text>();
    label.SetText("42%");
    object.AddComponent<prankcall::ProgressTargetLocalize>()._localizedString = "key_loading";
    object.SetActive(true);
    // Over three frames, an error logged on each one would show as three lines instead of one.
    Engine::StepFrames(3);
    EXPECT_EQ(LogTexts(host::LogLevel::Error), std::vector<std::string> { "Missing component" });
    EXPECT_EQ(label.GetText(), "42%");
}

TEST_F(LayoutBehavioursTest, TheFirstGamePlaySoundStaysTheInstance)
{
    // The reference stays good after the lambda ends, because the engine and not the lambda holds
    // the object.
    auto make = [](const char* name) -> prankcall::GamePlaySound& {
        auto& object = GameObject::CreateInactive(name);
        auto& source = object.AddComponent<host::AudioSource>();
        auto& sound = object.AddComponent<prankcall::GamePlaySound>();
        sound.audioSource = host::Ref<host::AudioSource>(&source);
        object.SetActive(true);
        return sound;
    };
    auto& first = make("First");
    auto& second = make("Second");
    EXPECT_EQ(prankcall::GamePlaySound::Instance(), &first);

    // Here true means muted, not switched on.
    prankcall::GamePlaySound::Instance()->OnOffSound(true);
    EXPECT_TRUE(first.audioSource->mute);
    EXPECT_FALSE(second.audioSource->mute);
    prankcall::GamePlaySound::Instance()->OnOffSound(false);
    EXPECT_FALSE(first.audioSource->mute);
}

TEST_F(LayoutBehavioursTest, GamePlaySoundPlaysAndTellsTheExactEnd)
{
    auto& object = GameObject::CreateInactive("Sound");
    auto& source = object.AddComponent<host::AudioSource>();
    auto& sound = object.AddComponent<prankcall::GamePlaySound>();
    sound.audioSource = host::Ref<host::AudioSource>(&source);
    object.SetActive(true);
    auto clip = host::MakeClip("voice", 2.0);

    EXPECT_FALSE(sound.CheckFinishSound()) << "no clip yet";
    sound.PlaySound(clip);
    EXPECT_TRUE(sound.IsPlaySound());
    sound.LoopSound(true);
    EXPECT_TRUE(source.loop);
    Engine::RunFor(1.0);
    EXPECT_FALSE(sound.CheckFinishSound());
    sound.PauseSound(clip);
    EXPECT_FALSE(sound.IsPlaySound());
    // The clip is 2.0 s long, so this puts the paused source exactly at its end.
    source.SetTime(2.0);
    EXPECT_TRUE(sound.CheckFinishSound()) << "true only at exactly the clip's length";
    sound.StopSound();
    EXPECT_EQ(source.Time(), 2.0) << "StopSound leaves the source as it is";

    sound.LoopSound(false);
    // PlaySound begins again from the start although the source stood at 2.0: after 1.0 s the clip
    // is not finished. 1.0 + 1.1 = 2.1 s is past its end, and the time then rests at the clip's
    // length, which the exact comparison needs.
    sound.PlaySound(clip);
    Engine::RunFor(1.0);
    EXPECT_FALSE(sound.CheckFinishSound());
    Engine::RunFor(1.1);
    EXPECT_FALSE(sound.IsPlaySound());
    EXPECT_TRUE(sound.CheckFinishSound()) << "a clip played to its end";
}

TEST_F(LayoutBehavioursTest, AClickSoundPlaysOnPointerUpOnlyWithAControl)
{
    auto clip = host::MakeClip("click", 0.2);
    auto& withButton = GameObject::Create("Button");
    auto& button = withButton.AddComponent<host::Button>();
    withButton.AddComponent<prankcall::ButtonClickSound>().sound = clip;
    // Has the component but no control beside it, and the step below runs with it in the scene.
    auto& bare = GameObject::Create("Bare");
    bare.AddComponent<prankcall::ButtonClickSound>().sound = clip;
    Engine::Step();

    ASSERT_TRUE(button.PointerUp());
    EXPECT_EQ(host::SoundManager::PlayingCount(), 1);
    EXPECT_EQ(TraceTexts("sound").size(), 1U);
    // The clip lasts 0.2 s, so after 0.5 s only one that loops would still be counted.
    Engine::RunFor(0.5);
    EXPECT_EQ(host::SoundManager::PlayingCount(), 0) << "played once, no loop";
}

TEST_F(LayoutBehavioursTest, TheResetButtonReloadsTheActiveScene)
{
    int builds = 0;
    Engine::RegisterScene(0, "Main", [&builds] {
        // Rises each time the scene is built, so 2 means that the button loaded it once more.
        ++builds;
        auto& object = GameObject::Create("Reset");
        auto& button = object.AddComponent<host::Button>();
        object.AddComponent<prankcall::ButtonReset>().openGunViewButton = host::Ref<host::Button>(&button);
    });
    Engine::LoadScene(0);
    Engine::Step();
    ASSERT_EQ(builds, 1);
    // Posting the tap makes it happen inside the step, and that same step carries out the reload.
    // The button is looked up by name at that time, so no reference into a scene about to be
    // replaced is kept.
    Engine::PostToNextFrame([] { Engine::FindObject("Reset")->GetComponent<host::Button>()->Tap(); });
    Engine::Step();
    EXPECT_EQ(builds, 2);
    EXPECT_NE(Engine::FindObject("Reset"), nullptr);
}

TEST_F(LayoutBehavioursTest, StretchAndDensityLayouts)
{
    auto& parent = GameObject::Create("Parent");
    auto& child = GameObject::Create("Child", &parent);
    // Starts away from the expected corner, so that the stretch is seen to come from the
    // component.
    child.Rect().anchorMin = { 0.3F, 0.3F };
    child.AddComponent<prankcall::AutoFitParent>();
    Engine::Step();
    EXPECT_EQ(child.Rect().anchorMin, (host::Vector2 { 0, 0 }));
    EXPECT_EQ(child.Rect().anchorMax, (host::Vector2 { 1, 1 }));
    EXPECT_EQ(child.Rect().sizeDelta, (host::Vector2 { 0, 0 }));

    auto& bar = GameObject::Create("Bar");
    bar.Rect().sizeDelta = { 300.0F, 10.0F };
    auto& density = bar.AddComponent<prankcall::dp2px>();
    // The height becomes 50 * 480 / 160 = 150, counted from the usual baseline of 160 dots per
    // inch; the width keeps its 300.
    density.dp = 50;
    density.dpi = 480;
    density.OnValidate();
    EXPECT_FLOAT_EQ(bar.Rect().sizeDelta.y, 150.0F);
    EXPECT_FLOAT_EQ(bar.Rect().sizeDelta.x, 300.0F);
}

TEST_F(LayoutBehavioursTest, TheDropdownLogsItsValue)
{
    auto& object = GameObject::Create("Dropdown");
    auto& dropdown = object.AddComponent<host::Dropdown>();
    dropdown.SetOptions({ "15s", "30s", "60s" });
    auto& time = object.AddComponent<prankcall::DropdownTime>();
    time.mP_Dropdown = host::Ref<host::Dropdown>(&dropdown);
    Engine::Step();
    // Index 2 is the option 60s. The log gives the index and then the whole list, not the chosen
    // text.
    dropdown.SetValue(2);
    time.ShowValue();
    EXPECT_TRUE(host::Log::Contains("Value: 2"));
    EXPECT_TRUE(host::Log::Contains("Item Text: [15s, 30s, 60s]"));
}

} // namespace
