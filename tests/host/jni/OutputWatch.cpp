/*
 * Sends the process's output through a pipe to a forked child, which copies it line by line to the
 * original stdout and reports matching lines back through a second pipe. The parent asks for
 * matches by writing a numbered marker into its own output and reading reports until the child
 * echoes that number. On that report pipe a leading "M" means a matching line and "S" a marker
 * reached. A global test environment stops the process's watch after the last test.
 */
#include "tests/host/jni/OutputWatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace jni_test {

namespace {

// Sync markers travel in the watched stream itself, so a marker read by the
// child proves that everything written before it has been read too.
constexpr std::string_view MarkerStart = "\x1b[prankcall-sync ";
constexpr std::string_view MarkerEnd = "]\n";

// Loops because write may take only part of the text; the rest is sent on the next round.
void WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// A line that contains several patterns is still reported once. It is copied to the output first,
// whether it matches or not.
void Forward(int output, int reports, std::string_view line, const std::vector<std::string>& patterns)
{
    WriteAll(output, std::string(line) + "\n");
    for (const std::string& pattern : patterns) {
        if (line.find(pattern) != std::string_view::npos) {
            WriteAll(reports, "M" + std::string(line) + "\n");
            return;
        }
    }
}

// Reads until no write end of the input pipe is open any more. Chunks can end in the middle of a
// line, so the unfinished tail waits in pending for the next read.
[[noreturn]] void RunChild(int input, int output, int reports, const std::vector<std::string>& patterns)
{
    std::string pending;
    char chunk[4096];
    ssize_t got;
    while ((got = read(input, chunk, sizeof chunk)) > 0) {
        pending.append(chunk, static_cast<std::size_t>(got));
        std::size_t newline;
        while ((newline = pending.find('\n')) != std::string::npos) {
            const std::string_view line(pending.data(), newline);
            // The marker is searched for anywhere in the line, because another thread may have
            // written text without a newline just before it.
            const std::size_t marker = line.find(MarkerStart);
            if (marker != std::string_view::npos && line.ends_with(MarkerEnd.substr(0, 1))) {
                // For "ab", the 17-byte start, "7" and "]", the line has 21 bytes and the marker
                // sits at 2, so 21 - 2 - 17 - 1 leaves one byte, "7". The id is copied because the
                // erase below invalidates the view.
                const std::string id(
                    line.substr(marker + MarkerStart.size(), line.size() - marker - MarkerStart.size() - 1));
                // A line cut by the marker goes on after it.
                pending.erase(marker, newline + 1 - marker);
                WriteAll(reports, "S" + id + "\n");
                continue;
            }
            Forward(output, reports, line, patterns);
            pending.erase(0, newline + 1);
        }
    }
    if (!pending.empty()) {
        Forward(output, reports, pending, patterns);
    }
    // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
    // otherwise run or be written in the child too.
    _exit(0);
}

} // namespace

OutputWatch::OutputWatch(const std::vector<std::string>& patterns)
{
    int data[2];
    int reports[2];
    if (pipe(data) != 0 || pipe(reports) != 0) {
        throw std::runtime_error("OutputWatch: pipe failed");
    }
    // Text still buffered here goes to the original outputs, and the child does not inherit a
    // second copy of it.
    std::fflush(stdout);
    std::fflush(stderr);
    _savedOut = dup(1);
    _savedErr = dup(2);
    _child = fork();
    if (_child < 0) {
        throw std::runtime_error("OutputWatch: fork failed");
    }
    if (_child == 0) {
        // The child must drop its own write end, or its read would never see the end of the input.
        close(data[1]);
        close(reports[0]);
        RunChild(data[0], _savedOut, reports[1], patterns);
    }
    close(data[0]);
    close(reports[1]);
    _reports = reports[0];
    // From here fds 1 and 2 are the parent's only write ends, once data[1] is closed below.
    // Pointing them elsewhere is therefore what ends the child's input.
    dup2(data[1], 1);
    dup2(data[1], 2);
    close(data[1]);
}

OutputWatch::~OutputWatch()
{
    Stop();
}

std::vector<std::string> OutputWatch::TakeMatches()
{
    std::vector<std::string> matches;
    if (_child < 0) {
        return matches;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // Each call uses a new number, so the reply can be told from that of an earlier marker.
    const std::string id = std::to_string(++_syncs);
    WriteAll(1, std::string(MarkerStart) + id + std::string(MarkerEnd));
    std::string line;
    char c;
    // Reading single bytes leaves everything after the awaited reply in the pipe for the next
    // call; a larger read would need a buffer kept between calls.
    while (read(_reports, &c, 1) == 1) {
        if (c != '\n') {
            line.push_back(c);
            continue;
        }
        if (line == "S" + id) {
            return matches;
        }
        if (!line.empty() && line[0] == 'M') {
            matches.push_back(line.substr(1));
        }
        line.clear();
    }
    throw std::runtime_error("OutputWatch: the watching process ended");
}

void OutputWatch::Stop()
{
    if (_child < 0) {
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // Flushing has to come before this, while the descriptors still lead to the child, and waitpid
    // after it, since the child ends only when both write ends are gone.
    dup2(_savedOut, 1);
    dup2(_savedErr, 2);
    close(_savedOut);
    close(_savedErr);
    close(_reports);
    int status = 0;
    waitpid(_child, &status, 0);
    _child = -1;
}

std::unique_ptr<OutputWatch>& ProcessWatch()
{
    static std::unique_ptr<OutputWatch> watch;
    return watch;
}

namespace {

class WatchEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (auto& watch = ProcessWatch()) {
            // Collected before Stop, after which TakeMatches returns nothing. The expectation
            // comes after Stop, so its failure text goes straight to the real output.
            const std::vector<std::string> late = watch->TakeMatches();
            watch->Stop();
            EXPECT_THAT(late, ::testing::IsEmpty()) << "JNI warnings printed outside a test";
        }
    }
};

// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// environment and deletes it, hence the release.
[[maybe_unused]] ::testing::Environment* const environment
    = ::testing::AddGlobalTestEnvironment(std::make_unique<WatchEnvironment>().release());

} // namespace

} // namespace jni_test
