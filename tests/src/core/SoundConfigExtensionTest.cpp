/*
 * Checks the prefab path built from a SoundConfig's type and id: the type name serves as both
 * folder and file name, and character types add a space and the id.
 */
#include "src/core/SoundConfigExtension.h"

#include "src/data/SoundConfig.h"
#include "tests/support/HostTest.h"

namespace prankcall {
namespace {

using SoundConfigExtensionTest = testing_support::HostTest;

TEST_F(SoundConfigExtensionTest, PrefabPathNamesTheTypeAndForCharactersTheId)
{
    struct Case {
        SoundType type;
        int32_t id;
        const char* expected;
    };
    // The id is appended unchecked, so -1 gives "FAKECALLVIDEO -1", while ADS with id 3 drops it
    // and stays "Anims/ADS/ADS".
    const Case cases[] = {
        { SoundType::FAKECALLVIDEO, 3, "Anims/FAKECALLVIDEO/FAKECALLVIDEO 3" },
        { SoundType::FAKEMESSAGE, 12, "Anims/FAKEMESSAGE/FAKEMESSAGE 12" },
        { SoundType::FAKECALLVIDEO, -1, "Anims/FAKECALLVIDEO/FAKECALLVIDEO -1" },
        { SoundType::ADS, 3, "Anims/ADS/ADS" },
        // A value without a name is written as its number.
        { static_cast<SoundType>(7), 3, "Anims/7/7" },
    };
    for (const auto& c : cases) {
        SoundConfig config;
        config.type = c.type;
        config.id = c.id;
        EXPECT_EQ(SoundConfigExtension::GetPrefabPath(config), c.expected);
    }
}

} // namespace
} // namespace prankcall
