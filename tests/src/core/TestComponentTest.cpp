/*
 * Confirms that the Test component only holds its text. It is stepped, switched off and on, and
 * destroyed, with the text and the empty log checked along the way.
 */
#include "src/core/Test.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "tests/support/HostTest.h"

namespace {

using host::Engine;

class TestComponentTest : public testing_support::HostTest { };

TEST_F(TestComponentTest, ItHoldsItsTextAndDoesNothingThroughItsWholeLife)
{
    auto& object = host::GameObject::Create("Leftover");
    auto& test = object.AddComponent<prankcall::Test>();
    EXPECT_EQ(test.testStr, "");
    test.testStr = "hello";

    Engine::StepFrames(3);
    // Toggling the object takes the component through disabling and enabling, not just plain
    // frames.
    object.SetActive(false);
    object.SetActive(true);
    Engine::StepFrames(2);

    EXPECT_EQ(test.testStr, "hello");
    EXPECT_TRUE(host::Log::Lines().empty());
    Engine::Destroy(object);
    Engine::Step();
    EXPECT_TRUE(host::Log::Lines().empty());
}

} // namespace
