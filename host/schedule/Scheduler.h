#pragma once

#include "host/schedule/Routine.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace host {

enum class Segment {
    Update, // resumed in every frame's regular step
    SlowUpdate, // resumed on the slower tick only
};

// Runs routines on the frame loop. A started routine runs its first step at
// once; after that each wait is tested once per frame (timed waits against
// the scaled app time) and the routine resumes in the frame where it holds.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The process-wide scheduler that owns no scene object.
    static Scheduler& Default();

    RoutineHandle RunRoutine(Routine routine, Segment segment = Segment::Update);
    // Ends the routine: it never resumes again. Killing from inside the
    // routine itself takes effect when it next suspends.
    void Kill(const RoutineHandle& handle);
    void KillAll();
    std::size_t RunningCount() const;

private:
    friend struct Routine::promise_type;

    // How a frame tests an entry's wait.
    enum class Test : unsigned char {
        Due, // holds from dueFrame once the app time reaches dueTime
        Watch, // the same, or from dueFrame as soon as a watched flag reads true
        Other, // from dueFrame, as the routine's state says (waits on a routine, watches by frame)
    };

    // A routine with what its wait tests, kept in the list itself: a frame
    // tests every waiting routine, and their states lie scattered over the
    // heap, so a routine that is not due costs a few compares and no visit
    // of its state.
    struct Entry {
        double dueTime = 0;
        int64_t dueFrame = 0; // never before the frame after it suspended
        const bool* watched[2] = { nullptr, nullptr };
        std::shared_ptr<detail::RoutineState> state;
        Test test = Test::Due;
        bool slow = false;

        void CopyWait();
    };

    // What the last test of a segment's routines found: none is due before
    // `frame` or before the app time `time` (tested with the epsilon), unless
    // a watched flag was set since or the list changed.
    struct Quiet {
        int64_t frame = 0;
        double time = -std::numeric_limits<double>::infinity();
        std::uint64_t flagSets = 0;
        bool stale = true; // the list changed, or a wait is tested every frame

        bool Holds(int64_t now, double timeNow, std::uint64_t sets) const
        {
            return !stale && sets == flagSets && (now < frame || !(timeNow >= time));
        }
    };

    void Tick(Segment segment);
    void TestAll(bool slow, int64_t frame, double time, std::uint64_t flagSets);
    // Resumes the routine of entry `index`, which is due.
    void ResumeEntry(std::size_t index);
    // The next tick of each segment tests every routine.
    void MarkListChanged();
    // Drops the routines that ended or were killed.
    void SweepDone();
    void Resume(const std::shared_ptr<detail::RoutineState>& state);
    static bool IsReady(const detail::RoutineState& state, int64_t frame, double time);

    std::vector<Entry> _routines;
    Quiet _quiet[2]; // regular, slow
    int _regularHook = 0;
    int _slowHook = 0;
    bool _ticking = false;
    // A routine ended or was killed since the list was last swept.
    bool _anyDone = false;
};

} // namespace host
