/*
 * Decides where the app's assets, scenarios and jars are, from the location of the running
 * program. ShippedData asks RunningProgram for that location and passes it to FindDataFolders,
 * which chooses the source tree for a program inside the build tree and the installed data folder
 * for any other. The paths are composed without checking that they exist.
 */
#include "app/DataFolders.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <system_error>

#if !defined(PRANKCALL_SOURCE_DIR) || !defined(PRANKCALL_BUILD_DIR) || !defined(PRANKCALL_INSTALLED_DATA_DIR)
#error "PRANKCALL_SOURCE_DIR, PRANKCALL_BUILD_DIR and PRANKCALL_INSTALLED_DATA_DIR must name the data folders"
#endif

namespace prankcall {

namespace {

// "a::b" gives "a", "" and "b", whereas a trailing colon adds no item and an empty list gives
// none. Both uses depend on build macros, hence maybe_unused.
[[maybe_unused]] std::vector<std::string> Split(std::string_view list)
{
    std::vector<std::string> items;
    while (!list.empty()) {
        const auto colon = list.find(':');
        items.emplace_back(list.substr(0, colon));
        list = colon == std::string_view::npos ? std::string_view {} : list.substr(colon + 1);
    }
    return items;
}

// Whether `path` lies in `folder`, whole names compared: /b/release2 is not
// inside /b/release.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto end = folder.end();
    // The folder "/b/release/" ends in an empty name that no path inside it would match. The first
    // test spares the root "/", whose only element must stay.
    if (folder.has_relative_path() && !folder.has_filename()) {
        --end; // the empty name after a trailing separator
    }
    // True when the folder's names run out first, so the folder itself counts as inside and a
    // shorter path does not.
    return std::mismatch(folder.begin(), end, path.begin(), path.end()).first == end;
}

std::filesystem::path BuildTree()
{
    // The running program's path has its links resolved; so must this.
    std::error_code error;
    // Accepts a tree that does not exist; on any other error the path is only tidied as text, with
    // links left in place.
    std::filesystem::path tree = std::filesystem::weakly_canonical(PRANKCALL_BUILD_DIR, error);
    return error ? std::filesystem::path(PRANKCALL_BUILD_DIR).lexically_normal() : tree;
}

} // namespace

DataFolders FindDataFolders(const std::filesystem::path& program)
{
    DataFolders folders;
    if (IsInside(program.lexically_normal(), BuildTree())) {
        const std::filesystem::path source(PRANKCALL_SOURCE_DIR);
        folders.assets = source / "assets";
        folders.scenarios = source / "scenarios";
#ifdef PRANKCALL_JAVA_CLASSPATH
        folders.javaClassPath = Split(PRANKCALL_JAVA_CLASSPATH);
#endif
        return folders;
    }
    // A relative setting is counted from the program's folder: with "../share/prankcall",
    // /opt/bin/app gives /opt/share/prankcall. An absolute setting replaces that folder.
    const std::filesystem::path data = (program.parent_path() / PRANKCALL_INSTALLED_DATA_DIR).lexically_normal();
    folders.assets = data / "assets";
    folders.scenarios = data / "scenarios";
#ifdef PRANKCALL_JAVA_JARS
    for (const std::string& jar : Split(PRANKCALL_JAVA_JARS)) {
        folders.javaClassPath.push_back((data / "java" / jar).string());
    }
#endif
    return folders;
}

std::filesystem::path RunningProgram()
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw std::runtime_error("cannot tell where the running program is (/proc/self/exe): " + error.message());
    }
    return program;
}

const DataFolders& ShippedData()
{
    // If the lookup throws, the static stays unset and the next call tries again.
    static const DataFolders folders = FindDataFolders(RunningProgram());
    return folders;
}

} // namespace prankcall
