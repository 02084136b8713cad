#pragma once

#include <array>
#include <ostream>
#include <streambuf>
#include <system_error>

namespace prankcall {

// Standard output kept for the trace alone. Making one points the process's
// descriptor 1 at standard error for the rest of the process, so that what a
// library writes there (the embedded JVM's warnings and logs, up to the
// process's exit) lands on standard error; the trace reaches the original
// standard output through Stream(). Throws std::system_error when the
// descriptors cannot be moved.
class TraceStdout {
public:
    TraceStdout();
    // Flushes the trace. Descriptor 1 stays on standard error: the JVM may
    // still write while the process exits.
    ~TraceStdout();
    TraceStdout(const TraceStdout&) = delete;
    TraceStdout& operator=(const TraceStdout&) = delete;

    std::ostream& Stream() { return _stream; }
    // Why the first write of the trace that failed did, as the system said;
    // none while every write went through.
    std::error_code Error() const { return _buffer.Error(); }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(int fd);

        std::error_code Error() const { return _error; }

    protected:
        int_type overflow(int_type c) override;
        int sync() override;

    private:
        bool WritePending();

        int _fd;
        std::error_code _error;
        std::array<char, 1 << 16> _data {};
    };

    int _fd;
    Buffer _buffer;
    std::ostream _stream;
};

} // namespace prankcall
