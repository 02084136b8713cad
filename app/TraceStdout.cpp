/*
 * Keeps a copy of the original standard output for the trace and points descriptor 1 at standard
 * error. A stream writes through a buffer of its own to the kept copy, and the buffer remembers
 * its first failure.
 */
#include "app/TraceStdout.h"

#include <cerrno>
#include <iostream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace prankcall {

namespace {

[[noreturn]] void Fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

int MoveStdoutAside()
{
    std::cout.flush();
    // The copy gets a number above the three standard descriptors and closes on exec.
    const int trace = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (trace < 0) {
        Fail("cannot keep standard output for the trace");
    }
    if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        // Closing may change errno, which Fail reads.
        const int error = errno;
        ::close(trace);
        errno = error;
        Fail("cannot point standard output at standard error");
    }
    return trace;
}

} // namespace

TraceStdout::Buffer::Buffer(int fd)
    : _fd(fd)
{
    setp(_data.data(), _data.data() + _data.size());
}

bool TraceStdout::Buffer::WritePending()
{
    const char* next = pbase();
    while (next < pptr()) {
        const ssize_t written = ::write(_fd, next, static_cast<std::size_t>(pptr() - next));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (!_error) {
                // A write of nothing without an error is a full device as well.
                _error = std::error_code(written < 0 ? errno : ENOSPC, std::generic_category());
            }
            // After a failure the pending bytes are dropped, so the buffer is empty again.
            setp(_data.data(), _data.data() + _data.size());
            return false;
        }
        // A write may take only part of the bytes; the loop goes on with the rest.
        next += written;
    }
    setp(_data.data(), _data.data() + _data.size());
    return true;
}

TraceStdout::Buffer::int_type TraceStdout::Buffer::overflow(int_type c)
{
    if (!WritePending()) {
        return traits_type::eof();
    }
    // An end-of-file argument asks only for a flush and stores nothing.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int TraceStdout::Buffer::sync()
{
    return WritePending() ? 0 : -1;
}

// Members are made in the order of their declaration, so the descriptor exists before the buffer,
// and the buffer before the stream.
TraceStdout::TraceStdout()
    : _fd(MoveStdoutAside())
    , _buffer(_fd)
    , _stream(&_buffer)
{
}

TraceStdout::~TraceStdout()
{
    _stream.flush();
    ::close(_fd);
}

} // namespace prankcall
