/*
 * Holds the switches that decide, before a line is formatted, whether it is logged, and turns them
 * back on at a process reset.
 */
#include "src/core/DLog.h"

#include "host/engine/ProcessState.h"

namespace prankcall {

bool DLog::enableLogError = true;
bool DLog::enableLogInfo = true;
bool DLog::enableLogWarning = true;

namespace {

const host::ResetRegistration reset { [] {
    DLog::enableLogError = true;
    DLog::enableLogInfo = true;
    DLog::enableLogWarning = true;
} };

} // namespace

bool DLog::CanLog(LogKind kind)
{
    switch (kind) {
    case LogKind::Info:
        return enableLogInfo;
    case LogKind::Warning:
        return enableLogWarning;
    case LogKind::Error:
        return enableLogError;
    case LogKind::Assert:
    case LogKind::Exception:
        return true;
    }
    // A kind that matches no case passes, like asserts and exceptions.
    return true;
}

} // namespace prankcall
