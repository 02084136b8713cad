#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace jni_test {

// Routes the process's stdout and stderr (fds 1 and 2) through a child
// process that copies everything to the original stdout and reports each line
// containing one of the patterns. A child, not a thread, so that the output
// of a crashing test (a sanitizer report, a JVM fatal error) still gets out.
class OutputWatch {
public:
    // Starts watching. Call while the process is still single-threaded.
    explicit OutputWatch(const std::vector<std::string>& patterns);
    ~OutputWatch();
    OutputWatch(const OutputWatch&) = delete;
    OutputWatch& operator=(const OutputWatch&) = delete;

    // The matching lines written since the last call. Everything written
    // before the call, by any thread, has been read when it returns.
    std::vector<std::string> TakeMatches();

    // Restores fds 1 and 2 and waits for the child; afterwards the watch is inert.
    void Stop();

private:
    int _savedOut = -1;
    int _savedErr = -1;
    int _reports = -1;
    pid_t _child = -1;
    unsigned _syncs = 0;
};

// The process's one watch. A test environment stops it once every test has
// run, so the runner's summary and any sanitizer report at exit reach the
// real outputs directly; lines it caught outside a test fail the run.
std::unique_ptr<OutputWatch>& ProcessWatch();

} // namespace jni_test
