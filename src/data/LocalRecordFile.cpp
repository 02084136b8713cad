#include "src/data/LocalRecordFile.h"

#include "src/core/DLog.h"

#include <string>

namespace prankcall {

void LogLoadError(const std::exception& error)
{
    DLog::LogError(std::string("EEEEEEEE :") + error.what());
}

} // namespace prankcall
