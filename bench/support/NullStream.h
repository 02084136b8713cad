#pragma once

#include <ostream>
#include <streambuf>

namespace bench_support {

// Swallows what the runner prints, as a terminal sent to /dev/null would,
// without the growing string of a string stream.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char* /*text*/, std::streamsize count) override { return count; }
};

class NullStream : public std::ostream {
public:
    NullStream()
        : std::ostream(&_buffer)
    {
    }

private:
    NullBuffer _buffer;
};

} // namespace bench_support
