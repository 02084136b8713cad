/*
 * Writes the error lines for RunLoadRule's two catch branches and nothing more; putting the record
 * right stays with RunLoadRule.
 */
#include "src/data/LocalRecordFile.h"

#include "src/core/DLog.h"

#include <string>

namespace prankcall {

void LogLoadError(const std::exception& error)
{
    DLog::LogError(std::string("EEEEEEEE :") + error.what());
}

void LogUnreadFile(const host::SaveFileReadError& error)
{
    DLog::LogError(
        std::string("EEEEEEEE :") + error.what() + "; the app runs on the defaults, which are not saved over it");
}

} // namespace prankcall
