#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace prankcall {

// The data the app ships with.
struct DataFolders {
    // The data files: catalogues, media catalogue, localisation terms.
    std::filesystem::path assets;
    // The shipped scenarios, the main road among them.
    std::filesystem::path scenarios;
    // The jars of the JNI bridge's class path; none in a build without JNI.
    std::vector<std::string> javaClassPath;
};

// Where `program` finds the shipped data. A program inside the build tree
// that built this library takes the source tree's folders and the build's
// jars; any other program takes the package's data folder beside it, as
// installed: PREFIX/share/prankcall for PREFIX/bin/PROGRAM. A program that
// lives elsewhere names its assets itself (AppSetup, RunOptions).
DataFolders FindDataFolders(const std::filesystem::path& program);

// The running program's own file. Throws std::runtime_error when the system
// does not tell it.
std::filesystem::path RunningProgram();

// The running program's data folders, found once.
const DataFolders& ShippedData();

} // namespace prankcall
