#include "src/data/GunDataController.h"

#include "src/core/UseGunEvent.h"
#include "tests/src/data/DataTestSupport.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace prankcall;
using testing::ElementsAreArray;

// Use marks come from the hub's worker thread while the main thread unlocks,
// queries and saves: run under ThreadSanitizer, these show that the record is
// never touched by both at once, and that the file ends holding every mark
// and every unlock.
class GunDataControllerThreadTest : public data_test::DataTest {
protected:
    void SetUp() override
    {
        // Thousands of saves: no save listener turning each into text.
        recordSaves = false;
        DataTest::SetUp();
    }

    static UseGunEvent Use(SoundType type, int32_t id)
    {
        UseGunEvent event { host::Ref<host::Object> {} };
        event.FakeType = type;
        event.fakeId = id;
        return event;
    }

    std::map<int32_t, bool> SavedMarks() const
    {
        std::map<int32_t, bool> marks;
        const auto json = SaveFileValue("savegame.data");
        for (const auto& [key, used] : json.at("gunUsed").items()) {
            marks[std::stoi(key)] = used.get<bool>();
        }
        return marks;
    }
};

TEST_F(GunDataControllerThreadTest, MarksOnTheWorkerAndUnlocksOnTheMainThreadAllReachTheFile)
{
    constexpr int kMarks = 3000;
    GunDataController characters;
    characters.Start();
    std::vector<std::pair<SoundType, int32_t>> marks;
    std::vector<int32_t> unlocked;

    for (int i = 0; i < kMarks; ++i) {
        // Video ids from 1000 and chat ids from 100000 give keys that never meet.
        const SoundType type = i % 2 == 0 ? SoundType::FAKECALLVIDEO : SoundType::FAKEMESSAGE;
        const int32_t id = (type == SoundType::FAKECALLVIDEO ? 1000 : 100000) + i;
        Hub().PublishAsync(Use(type, id));
        marks.emplace_back(type, id);
        if (i % 3 == 0) {
            characters.OnUnlockNewGun(SoundType::FAKECALLVIDEO, i);
            unlocked.push_back(i);
        }
        if (i % 5 == 0) {
            (void)characters.IsGunUsed(type, id);
        }
        if (i % 250 == 0) {
            characters.Destroy();
        }
    }
    Hub().Drain();

    std::map<int32_t, bool> expected;
    for (const auto& [type, id] : marks) {
        expected[GunDataController::SoundId(type, id)] = true;
        EXPECT_TRUE(characters.IsGunUsed(type, id)) << id;
    }
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kMarks));
    EXPECT_EQ(SavedMarks(), expected);
    EXPECT_THAT(
        SaveFileValue("savegame.data").at("gunIdUnlocked").get<std::vector<int32_t>>(), ElementsAreArray(unlocked));
}

TEST_F(GunDataControllerThreadTest, MarksArrivingDuringTheLoadWaitForTheRecord)
{
    constexpr int kEarly = 2000;
    constexpr int kLate = 1000;
    WriteSaveFile("savegame.data", R"({"gunIdUnlocked":[4],"gunUsed":{"1":true}})");
    GunDataController characters;

    for (int i = 0; i < kEarly; ++i) {
        Hub().PublishAsync(Use(SoundType::FAKECALLVIDEO, 1000 + i));
    }
    characters.Start();
    for (int i = 0; i < kLate; ++i) {
        Hub().PublishAsync(Use(SoundType::FAKECALLVIDEO, 5000 + i));
    }
    Hub().Drain();

    // Early marks are either before the load (dropped) or after it (kept),
    // never lost in between: what memory holds is what the file holds.
    std::map<int32_t, bool> inMemory { { 1, true } };
    for (int i = 0; i < kEarly; ++i) {
        if (characters.IsGunUsed(SoundType::FAKECALLVIDEO, 1000 + i)) {
            inMemory[1000 + i] = true;
        }
    }
    for (int i = 0; i < kLate; ++i) {
        EXPECT_TRUE(characters.IsGunUsed(SoundType::FAKECALLVIDEO, 5000 + i)) << i;
        inMemory[5000 + i] = true;
    }
    EXPECT_TRUE(characters.IsGunUnlocked(SoundType::FAKECALLVIDEO, 4));
    EXPECT_EQ(SavedMarks(), inMemory);
}

} // namespace
