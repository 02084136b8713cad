/*
 * Checks that ListReturn passes the view and sound type unchanged to the installed step, and
 * throws std::logic_error when there is none, both before the first Install and after a process
 * reset.
 */
#include "src/screens/shared/ListReturn.h"
#include "host/engine/GameObject.h"
#include "host/engine/ProcessState.h"
#include "host/ui/UIView.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <utility>
#include <vector>

// The seam through which the call-ended screen and the chat go back to the
// character list, which sits on a road above theirs.
namespace {

using prankcall::ListReturn;
using prankcall::SoundType;
using testing::ElementsAre;
using testing::Pair;

class ListReturnTest : public testing_support::HostTest { };

TEST_F(ListReturnTest, TheInstalledStepRebuildsTheListUntilAResetForgetsIt)
{
    host::UIView& list = host::GameObject::Create("SelectGunView").AddComponent<host::UIView>();
    EXPECT_THROW(ListReturn::RebuildList(list, SoundType::FAKEMESSAGE), std::logic_error) << "nothing installed";

    // The step holds this vector by reference, so it has to outlive the installation. Its size is
    // checked again at the end to prove that the forgotten step did not run before the throw.
    std::vector<std::pair<host::UIView*, SoundType>> rebuilt;
    ListReturn::Install([&rebuilt](host::UIView& view, SoundType type) { rebuilt.emplace_back(&view, type); });
    ListReturn::RebuildList(list, SoundType::FAKECALLVIDEO);
    ListReturn::RebuildList(list, SoundType::FAKEMESSAGE);
    EXPECT_THAT(rebuilt, ElementsAre(Pair(&list, SoundType::FAKECALLVIDEO), Pair(&list, SoundType::FAKEMESSAGE)));

    host::ProcessState::ResetAll();
    host::UIView& next = host::GameObject::Create("SelectGunView").AddComponent<host::UIView>();
    EXPECT_THROW(ListReturn::RebuildList(next, SoundType::FAKEMESSAGE), std::logic_error);
    EXPECT_EQ(rebuilt.size(), 2U);
}

} // namespace
