#pragma once

#include "host/schedule/Routine.h"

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

    void Tick(Segment segment);
    // Resumes the routine of entry `index`, which is due.
    void ResumeEntry(std::size_t index);
    void Resume(const std::shared_ptr<detail::RoutineState>& state);
    static bool IsReady(const detail::RoutineState& state, int64_t frame, double time);

    std::vector<Entry> _routines;
    int _regularHook = 0;
    int _slowHook = 0;
    bool _ticking = false;
    // A routine ended or was killed since the list was last swept.
    bool _anyDone = false;
};

} // namespace host
