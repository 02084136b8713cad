#include "tests/host/savefile/SaveFileFixture.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <thread>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace savefile_tests {
namespace {

using host::SaveFile;

struct CrashRecord {
    std::int64_t counter = 0;
    std::string payload;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CrashRecord, counter, payload)

// The payload's size varies from save to save, so that a torn write of a
// longer record over a shorter one (or the reverse) would show.
std::string PayloadFor(std::int64_t counter)
{
    const auto size = static_cast<std::size_t>((counter * 7919) % 20000);
    return std::string(size, static_cast<char>('a' + counter % 26));
}

constexpr std::int64_t kChildStride = 1'000'000'000;

[[noreturn]] void SaveForever(std::int64_t first)
{
    for (std::int64_t counter = first;; ++counter) {
        SaveFile::Save("crash.data", CrashRecord { counter, PayloadFor(counter) });
    }
}

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif

int ThreadsInProcess()
{
    int threads = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ++threads;
    }
    return threads;
}

TEST_F(SaveFileTest, AProcessKilledWhileSavingLeavesACompleteRecord)
{
    // A child forked from a process with other threads could inherit a lock
    // that one of them held; the fixture's reset stopped the writer thread.
    // ThreadSanitizer keeps a thread of its own once any thread has run.
    ASSERT_LE(ThreadsInProcess(), kThreadSanitizer ? 2 : 1);

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20'000);
    std::int64_t lastCounter = -1;
    int childrenThatWrote = 0;
    for (int child = 1; child <= 200; ++child) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child must never return into the test framework.
            try {
                SaveForever(child * kChildStride);
            } catch (...) {
                ::_exit(3);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child " << child << " status " << status;

        if (!SaveFile::Exists("crash.data")) {
            ASSERT_EQ(lastCounter, -1) << "the file vanished after child " << child;
            continue;
        }
        CrashRecord record;
        ASSERT_NO_THROW(record = SaveFile::Load<CrashRecord>("crash.data")) << "child " << child;
        ASSERT_EQ(record.payload, PayloadFor(record.counter)) << "child " << child;
        ASSERT_GE(record.counter, lastCounter) << "child " << child;
        ASSERT_LT(record.counter, (child + 1) * kChildStride);
        if (record.counter >= child * kChildStride) {
            ++childrenThatWrote;
        }
        lastCounter = record.counter;
    }
    // Most children live long enough to write (about three in four); a run
    // where few did would prove little.
    EXPECT_GE(childrenThatWrote, 20);

    SaveFile::SetDataFolder(Folder());
    EXPECT_EQ(FileNames(), (std::vector<std::string> { kLock, "crash.data" }));
}

TEST_F(SaveFileTest, AProcessThatExitsRightAfterItsSavesLosesNone)
{
    ASSERT_LE(ThreadsInProcess(), kThreadSanitizer ? 2 : 1);
    constexpr std::int64_t kSaves = 500;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        try {
            for (std::int64_t counter = 1; counter <= kSaves; ++counter) {
                SaveFile::Save("exit.data", CrashRecord { counter, PayloadFor(counter) });
            }
        } catch (...) {
            ::_exit(3);
        }
        // No drain: the writer still holds copies when the process ends.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    const auto record = SaveFile::Load<CrashRecord>("exit.data");
    EXPECT_EQ(record.counter, kSaves);
    EXPECT_EQ(record.payload, PayloadFor(kSaves));
    EXPECT_EQ(FileNames(), (std::vector<std::string> { kLock, "exit.data" }));
}

} // namespace
} // namespace savefile_tests
