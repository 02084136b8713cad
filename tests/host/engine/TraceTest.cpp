/*
 * Checks how trace entries are routed: listeners hear each one first, then it goes either to the
 * trace's own list or, while a store is set, to that store by move. The trace is process-wide, so
 * the tests remove the listeners that capture their locals, and a process reset unsets the store.
 */
#include "host/engine/Trace.h"
#include "host/engine/ProcessState.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using host::Trace;
using host::TraceEntry;

class TraceTest : public testing_support::HostTest {
protected:
    // Flattens entries to "kind text", so that one matcher checks both fields and the order.
    static std::vector<std::string> Texts(const std::vector<TraceEntry>& entries)
    {
        std::vector<std::string> texts;
        for (const auto& entry : entries) {
            texts.push_back(entry.kind + " " + entry.text);
        }
        return texts;
    }
};

TEST_F(TraceTest, AStoreTakesTheEntriesInsteadOfTheTraceUntilItIsUnset)
{
    std::vector<TraceEntry> stored;
    std::vector<std::string> order;
    const int listener
        = Trace::AddListener([&order](const TraceEntry& entry) { order.push_back("heard " + entry.text); });
    Trace::Add("screen", "a");
    Trace::SetStore([&](TraceEntry&& entry) {
        order.push_back("stored " + entry.text);
        stored.push_back(std::move(entry));
    });
    Trace::Add("popup", "b");
    // An empty function unsets the store; "c" goes to the trace's own list again.
    Trace::SetStore({});
    Trace::Add("sound", "c");
    Trace::RemoveListener(listener);

    EXPECT_THAT(Texts(Trace::Entries()), testing::ElementsAre("screen a", "sound c"));
    EXPECT_THAT(Texts(stored), testing::ElementsAre("popup b"));
    EXPECT_THAT(order, testing::ElementsAre("heard a", "heard b", "stored b", "heard c"));
}

TEST_F(TraceTest, TheStoreGetsTheEntryTheListenersSawNotACopy)
{
    // 200 characters are beyond the small-string buffer of the common standard libraries, so the
    // text lives on the heap and a move keeps its address. A short text would change address even
    // when moved.
    const std::string text(200, 'x');
    const char* heard = nullptr;
    const char* stored = nullptr;
    const int listener = Trace::AddListener([&heard](const TraceEntry& entry) { heard = entry.text.data(); });
    std::vector<TraceEntry> kept;
    Trace::SetStore([&](TraceEntry&& entry) {
        kept.push_back(std::move(entry));
        // Read after the push, so it is the address in the entry's final place.
        stored = kept.back().text.data();
    });
    Trace::Add("bridge", text);
    Trace::RemoveListener(listener);

    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept[0].text, text);
    EXPECT_NE(heard, nullptr);
    EXPECT_EQ(stored, heard);
}

TEST_F(TraceTest, AResetDropsTheStore)
{
    int stored = 0;
    Trace::SetStore([&stored](TraceEntry&&) { ++stored; });
    host::ProcessState::ResetAll();
    Trace::Add("screen", "after the reset");

    EXPECT_EQ(stored, 0);
    EXPECT_THAT(Texts(Trace::Entries()), testing::ElementsAre("screen after the reset"));
}

} // namespace
