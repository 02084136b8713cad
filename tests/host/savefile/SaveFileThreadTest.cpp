#include "tests/host/savefile/SaveFileFixture.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace savefile_tests {
namespace {

using host::SaveFile;

constexpr int kSavesPerThread = 300;
constexpr int kThreadStride = 1'000'000;

Progress ThreadRecord(int thread, int index)
{
    Progress progress;
    progress.counter = thread * kThreadStride + index;
    progress.payload = std::string(static_cast<std::size_t>(index % 64), static_cast<char>('a' + thread));
    return progress;
}

// Reads the file as it is on disk, over and over, while the saves run, and
// records anything that is not a whole record or that goes back in one
// thread's order.
class DiskWatcher {
public:
    explicit DiskWatcher(std::filesystem::path file)
        : _file(std::move(file))
        , _thread([this] { Run(); })
    {
    }

    std::vector<std::string> Stop()
    {
        _stop = true;
        _thread.join();
        return _problems;
    }

    int Reads() const { return _reads; }

private:
    void Run()
    {
        std::map<int, int> lastByThread;
        // One more pass after the stop: an optimised build may finish every
        // save before this thread first finds the file.
        for (bool last = false; !last;) {
            last = _stop;
            std::ifstream in(_file, std::ios::binary);
            if (!in) {
                continue;
            }
            std::ostringstream text;
            text << in.rdbuf();
            ++_reads;
            const auto json = nlohmann::json::parse(text.str(), nullptr, false);
            if (json.is_discarded()) {
                _problems.push_back("torn file: " + text.str());
                continue;
            }
            const auto record = json.get<Progress>();
            const int thread = record.counter / kThreadStride;
            const int index = record.counter % kThreadStride;
            if (record != ThreadRecord(thread, index)) {
                _problems.push_back("inconsistent record: " + json.dump());
            }
            if (index < lastByThread[thread]) {
                _problems.push_back("thread " + std::to_string(thread) + " went back from "
                    + std::to_string(lastByThread[thread]) + " to " + std::to_string(index));
            }
            lastByThread[thread] = index;
        }
    }

    std::filesystem::path _file;
    std::atomic<bool> _stop { false };
    std::vector<std::string> _problems;
    int _reads = 0;
    std::thread _thread;
};

// With a listener the saving threads make the text; without one the writer
// makes it from the copies.
class SaveFileTwoThreadsTest : public SaveFileTest, public testing::WithParamInterface<bool> { };

TEST_P(SaveFileTwoThreadsTest, SavesToOneFileAndToTheirOwnFilesKeepEachThreadsOrder)
{
    std::mutex heardMutex;
    std::map<std::string, int> heard;
    if (GetParam()) {
        SaveFile::AddListener([&](const std::string& name, const std::string&) {
            std::lock_guard lock(heardMutex);
            ++heard[name];
        });
    }

    DiskWatcher watcher(Folder() / "shared.data");
    auto saver = [](int thread) {
        const std::string own = "own" + std::to_string(thread) + ".data";
        for (int index = 1; index <= kSavesPerThread; ++index) {
            SaveFile::Save("shared.data", ThreadRecord(thread, index));
            SaveFile::Save(own, ThreadRecord(thread, index));
        }
    };
    std::thread first(saver, 1);
    std::thread second(saver, 2);
    first.join();
    second.join();
    SaveFile::Drain();
    const auto problems = watcher.Stop();

    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_GT(watcher.Reads(), 0);
    const auto shared = SaveFile::Load<Progress>("shared.data");
    EXPECT_TRUE(shared == ThreadRecord(1, kSavesPerThread) || shared == ThreadRecord(2, kSavesPerThread))
        << shared.counter;
    EXPECT_EQ(SaveFile::Load<Progress>("own1.data"), ThreadRecord(1, kSavesPerThread));
    EXPECT_EQ(SaveFile::Load<Progress>("own2.data"), ThreadRecord(2, kSavesPerThread));
    if (GetParam()) {
        EXPECT_EQ(heard,
            (std::map<std::string, int> { { "own1.data", kSavesPerThread }, { "own2.data", kSavesPerThread },
                { "shared.data", 2 * kSavesPerThread } }));
    }
}

INSTANTIATE_TEST_SUITE_P(Listener, SaveFileTwoThreadsTest, testing::Bool(),
    [](const testing::TestParamInfo<bool>& param) { return param.param ? "WithListener" : "WithoutListener"; });

TEST_F(SaveFileTest, DrainFromOneThreadWhileAnotherSavesAndChangesItsRecord)
{
    std::atomic<bool> stop { false };
    std::atomic<int> saved { 0 };
    std::thread saver([&] {
        // The live record changes right after each save while the writer
        // still makes text from the copy of that save.
        Progress live;
        for (int index = 1; !stop; ++index) {
            live = ThreadRecord(1, index);
            SaveFile::Save("busy.data", live);
            live.payload.assign(100, '!');
            saved = index;
        }
    });
    for (int round = 0; round < 20; ++round) {
        const int before = saved;
        SaveFile::Drain();
        const auto record = nlohmann::json::parse(ReadRaw("busy.data"), nullptr, false);
        // A drain returns even while saves keep coming, with at least the
        // saves issued before it on disk.
        if (before > 0) {
            ASSERT_FALSE(record.is_discarded());
            const auto onDisk = record.get<Progress>();
            EXPECT_GE(onDisk.counter % kThreadStride, before);
            EXPECT_EQ(onDisk, ThreadRecord(1, onDisk.counter % kThreadStride));
        }
    }
    stop = true;
    saver.join();
}

} // namespace
} // namespace savefile_tests
