/*
 * Checks how taps, values and groups behave on buttons, toggles, sliders and dropdowns, using
 * small object trees built in each test. Listeners record what a control raises, and the
 * assertions compare both the events and the resulting state, because several setters can change
 * one without the other. A tap passes through the checks on the control, its parents, canvas
 * groups and target graphic before any action runs. In a toggle group, a change to one member can
 * switch another off first, and the group also applies its rule when it starts.
 */
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Dropdown.h"
#include "host/ui/Image.h"
#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/ToggleGroup.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using host::Button;
using host::CanvasGroup;
using host::GameObject;
using host::Toggle;
using host::ToggleGroup;
using testing::ElementsAre;
using testing::IsEmpty;

class ControlsTest : public testing_support::HostTest { };

TEST_F(ControlsTest, ATapRunsThePointerUpActionsThenTheClickActions)
{
    auto& button = GameObject::Create("Button").AddComponent<Button>();
    std::vector<std::string> calls;
    button.onClick.AddListener([&] { calls.push_back("click"); });
    button.onPointerUp.AddListener([&] { calls.push_back("up 1"); });
    button.onPointerUp.AddListener([&] { calls.push_back("up 2"); });
    EXPECT_TRUE(button.Tap());
    EXPECT_THAT(calls, ElementsAre("up 1", "up 2", "click"));

    calls.clear();
    // A pointer-up on its own runs the same two actions but does not lead to a click.
    EXPECT_TRUE(button.PointerUp());
    EXPECT_THAT(calls, ElementsAre("up 1", "up 2"));
}

TEST_F(ControlsTest, ATapDoesNotReachAControlThatCannotTakeIt)
{
    struct Case {
        const char* name;
        // A lambda without captures converts to this function pointer. The row is applied after
        // the button and its listeners exist, so every check has to be made at the time of the
        // tap.
        void (*block)(GameObject& parent, GameObject& object, Button& button);
    };
    const Case cases[] = {
        { "not interactable", [](GameObject&, GameObject&, Button& b) { b.interactable = false; } },
        { "disabled", [](GameObject&, GameObject&, Button& b) { b.SetEnabled(false); } },
        { "inactive parent", [](GameObject& p, GameObject&, Button&) { p.SetActive(false); } },
        { "group not interactable",
            [](GameObject& p, GameObject&, Button&) { p.AddComponent<CanvasGroup>().interactable = false; } },
        { "group without raycasts",
            [](GameObject& p, GameObject&, Button&) { p.AddComponent<CanvasGroup>().blocksRaycasts = false; } },
        { "graphic not a raycast target",
            [](GameObject&, GameObject& o, Button& b) {
                // The button looks at the graphic it is linked to through targetGraphic, so the
                // row must set that link as well as the flag on the image.
                auto& image = o.AddComponent<host::Image>();
                image.raycastTarget = false;
                b.targetGraphic = host::Ref<host::Image>(image);
            } },
        { "graphic disabled",
            [](GameObject&, GameObject& o, Button& b) {
                auto& image = o.AddComponent<host::Image>();
                image.SetEnabled(false);
                b.targetGraphic = host::Ref<host::Image>(image);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from reset process state and builds its own panel and button, so the
        // block applied by one row cannot affect the next.
        host::ProcessState::ResetAll();
        auto& parent = GameObject::Create("Panel");
        auto& object = GameObject::Create("Button", &parent);
        auto& button = object.AddComponent<Button>();
        int reached = 0;
        button.onClick.AddListener([&] { ++reached; });
        // Both events raise the same counter: zero proves that a refused tap stops before the
        // pointer-up actions, not just before the click.
        button.onPointerUp.AddListener([&] { ++reached; });
        c.block(parent, object, button);
        EXPECT_FALSE(button.Tap());
        EXPECT_EQ(reached, 0);
    }
}

TEST_F(ControlsTest, AGroupThatIgnoresItsParentsIsNotLimitedByThem)
{
    auto& outer = GameObject::Create("Outer");
    outer.AddComponent<CanvasGroup>().interactable = false;
    auto& inner = GameObject::Create("Inner", &outer);
    auto& group = inner.AddComponent<CanvasGroup>();
    // With this flag the walk up the parents ends at inner, whose own group permits interaction,
    // so outer is not consulted. Clearing it brings the refusal of outer back at the next query.
    group.ignoreParentGroups = true;
    auto& button = GameObject::Create("Button", &inner).AddComponent<Button>();
    EXPECT_TRUE(button.IsInteractable());
    group.ignoreParentGroups = false;
    EXPECT_FALSE(button.IsInteractable());
}

TEST_F(ControlsTest, APointerUpActionThatDisablesTheButtonPreventsItsClick)
{
    auto& button = GameObject::Create("Button").AddComponent<Button>();
    int clicks = 0;
    button.onPointerUp.AddListener([&] { button.interactable = false; });
    button.onClick.AddListener([&] { ++clicks; });
    // The tap was accepted, so it reports true, but interactability is checked again between the
    // pointer-up actions and the click.
    EXPECT_TRUE(button.Tap());
    EXPECT_EQ(clicks, 0);
}

// Records the events of a toggle.
struct ToggleLog {
    std::vector<std::string> events;
    // The listeners keep a pointer to this log, so the log must exist for as long as the toggle
    // can still raise events. The name is copied into each of them because the parameter may refer
    // to a temporary string.
    void Watch(Toggle& toggle, const std::string& name)
    {
        toggle.onValueChanged.AddListener(
            [this, name](bool on) { events.push_back(name + (on ? " changed on" : " changed off")); });
        toggle.onToggleOn.AddListener([this, name] { events.push_back(name + " on"); });
        toggle.onToggleOff.AddListener([this, name] { events.push_back(name + " off"); });
    }
};

TEST_F(ControlsTest, AToggleOutsideAGroupRaisesItsEventsOnEverySet)
{
    auto& toggle = GameObject::Create("Sound").AddComponent<Toggle>();
    ToggleLog log;
    log.Watch(toggle, "sound");
    // Outside a group the new value is not compared with the old one: off to off raises two
    // events, and so does the second switch to on below.
    toggle.SetIsOn(false); // already off
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    EXPECT_THAT(log.events,
        ElementsAre("sound changed off", "sound off", "sound changed on", "sound on", "sound changed on", "sound on"));
    log.events.clear();
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_THAT(log.events, IsEmpty());
    // The silent set above left the toggle off, so the tap flips it to on.
    toggle.Tap();
    EXPECT_TRUE(toggle.IsOn());
}

// Three toggles joined to one group with no frame run yet, so the group has not applied its
// starting rule. A test brings that about with SetAllowSwitchOff(false) or by stepping the engine.
class ToggleGroupTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        auto& panel = GameObject::Create("Languages");
        group = &panel.AddComponent<ToggleGroup>();
        for (const char* name : { "English", "Vietnamese", "Spanish" }) {
            auto& toggle = GameObject::Create(name, &panel).AddComponent<Toggle>();
            toggle.SetGroup(group);
            toggles.push_back(&toggle);
        }
    }

    // The states come in order of creation: English, Vietnamese, Spanish. Matchers in the tests
    // rely on these positions.
    std::vector<bool> States() const
    {
        std::vector<bool> states;
        for (const Toggle* toggle : toggles) {
            states.push_back(toggle->IsOn());
        }
        return states;
    }

    ToggleGroup* group = nullptr;
    // Plain pointers that do not keep the toggles alive. After a toggle is destroyed its entry
    // dangles, so States must not be called then.
    std::vector<Toggle*> toggles;
};

TEST_F(ToggleGroupTest, EnforcingTheRuleTurnsTheFirstOnWhenNoneIs)
{
    group->SetAllowSwitchOff(false);
    EXPECT_THAT(States(), ElementsAre(true, false, false));
}

TEST_F(ToggleGroupTest, TurningOneOnTurnsThePreviousOffFirst)
{
    // Switches English on before the log starts watching, so the log holds nothing but the change
    // from English to Vietnamese.
    group->SetAllowSwitchOff(false);
    ToggleLog log;
    log.Watch(*toggles[0], "en");
    log.Watch(*toggles[1], "vi");
    toggles[1]->SetIsOn(true);
    EXPECT_THAT(States(), ElementsAre(false, true, false));
    EXPECT_THAT(log.events, ElementsAre("en changed off", "en off", "vi changed on", "vi on"));

    log.events.clear();
    toggles[1]->SetIsOn(true); // no change inside a group: no events
    // English is already off, so this too changes nothing and stays silent, unlike the same call
    // on a toggle outside a group.
    toggles[0]->SetIsOn(false);
    EXPECT_THAT(log.events, IsEmpty());
}

TEST_F(ToggleGroupTest, TheOnlyToggleOnCannotBeTurnedOffUnlessTheGroupAllowsIt)
{
    group->SetAllowSwitchOff(false);
    // The first tap moves the on state to Spanish. The second tap and the direct set would leave
    // none on, so both are refused.
    toggles[2]->Tap();
    toggles[2]->Tap();
    toggles[2]->SetIsOn(false);
    EXPECT_THAT(States(), ElementsAre(false, false, true));

    group->SetAllowSwitchOff(true);
    toggles[2]->SetIsOn(false);
    EXPECT_THAT(States(), ElementsAre(false, false, false));
}

TEST_F(ToggleGroupTest, JoiningWhileOnTurnsTheOthersOff)
{
    auto& extra = GameObject::Create("French").AddComponent<Toggle>();
    // Puts one member on before the newcomer arrives. French is switched on while still outside
    // the group, so at the moment of joining two are on and the newcomer wins.
    toggles[1]->SetIsOnWithoutNotify(true);
    extra.SetIsOn(true);
    extra.SetGroup(group); // joins on: the others go off
    // French is not in the fixture's list, so three times false here means that just the original
    // members are off.
    EXPECT_THAT(States(), ElementsAre(false, false, false));
    EXPECT_TRUE(extra.IsOn());
    EXPECT_EQ(group->FirstOn(), &extra);
}

TEST_F(ToggleGroupTest, EnforcingTheRuleWithSeveralOnKeepsTheFirst)
{
    group->SetAllowSwitchOff(true);
    toggles[1]->SetIsOn(true);
    // Even the silent setter keeps to one on at a time: Vietnamese goes off here. The enforcement
    // below thus finds Spanish on and keeps it instead of falling back to the first toggle.
    toggles[2]->SetIsOnWithoutNotify(true);
    ASSERT_THAT(States(), ElementsAre(false, false, true)) << "one on at a time even when off is allowed";
    group->SetAllowSwitchOff(false);
    EXPECT_THAT(States(), ElementsAre(false, false, true));
}

TEST_F(ToggleGroupTest, AGroupStartsWithExactlyOneOn)
{
    // Nothing has called SetAllowSwitchOff: the group applies the rule by itself during its first
    // frame, and with none on it picks the first member.
    host::Engine::Step();
    EXPECT_THAT(States(), ElementsAre(true, false, false));
}

TEST_F(ToggleGroupTest, ADestroyedToggleLeavesItsGroup)
{
    host::Engine::Destroy(toggles[0]->GetGameObject());
    // The destruction is complete after this step, and the group has dropped the member by then.
    // From here on toggles[0] must not be used.
    host::Engine::Step();
    EXPECT_EQ(group->Toggles().size(), 2U);
}

TEST_F(ControlsTest, ASliderClampsAndReportsOnlyChanges)
{
    auto& slider = GameObject::Create("Slider").AddComponent<host::Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float value) { values.push_back(value); });
    // With whole numbers 3.4 becomes 3 and is reported; 3.2 also becomes 3, which is no change. 42
    // is clamped to 10 and -1 to 0, which gives three reports for four calls.
    slider.SetValue(3.4F);
    slider.SetValue(3.2F);
    slider.SetValue(42);
    slider.SetValue(-1);
    EXPECT_THAT(values, ElementsAre(3.0F, 10.0F, 0.0F));
    // 5 in the range 0 to 10 is half way, and the silent setter adds no fourth report.
    slider.SetValueWithoutNotify(5);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.5F);
    EXPECT_EQ(values.size(), 3U);
}

TEST_F(ControlsTest, ADropdownSelectsAmongItsOptionsAndShowsTheCaption)
{
    auto& object = GameObject::Create("Dropdown");
    auto& dropdown = object.AddComponent<host::Dropdown>();
    auto& caption = GameObject::Create("Label", &object).AddComponent<host::Text>();
    // Linked before the options are set, so that setting them can write the first option into the
    // caption.
    dropdown.captionText = host::Ref<host::Text>(caption);
    std::vector<int> values;
    dropdown.onValueChanged.AddListener([&](int value) { values.push_back(value); });
    dropdown.SetOptions({ "10 s", "30 s", "60 s" });
    EXPECT_EQ(caption.GetText(), "10 s");
    dropdown.SetValue(2);
    // Neither a repeat of 2 nor 9, which lies past the last of three options, changes the
    // selection or raises an event.
    dropdown.SetValue(2);
    dropdown.SetValue(9);
    EXPECT_THAT(values, ElementsAre(2));
    EXPECT_EQ(dropdown.SelectedText(), "60 s");
    EXPECT_EQ(caption.GetText(), "60 s");
    // Index 2 no longer exists in a list of one, so the selection falls back to 0.
    dropdown.SetOptions({ "only" });
    EXPECT_EQ(dropdown.Value(), 0);
}

} // namespace
