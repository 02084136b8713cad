/*
 * Checks how the path of a program decides where its assets, scenarios and Java class path are
 * found. Outside the build tree they come from the share folder next to the program's bin; inside
 * it they come from the source tree and the build's jars. Most program paths are made up, since
 * only their position relative to BuildDir matters.
 */
#include "app/DataFolders.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef PRANKCALL_TEST_BUILD_DIR
#error "PRANKCALL_TEST_BUILD_DIR must name the build tree"
#endif

namespace {

using prankcall::DataFolders;
using prankcall::FindDataFolders;
using testing::ElementsAre;
using testing::IsEmpty;

// canonical resolves links and dots, so prefix comparisons use one spelling. It throws if the
// folder is missing, and as this runs before main, that ends the program before any test.
const std::filesystem::path BuildDir = std::filesystem::canonical(PRANKCALL_TEST_BUILD_DIR);

// Asks about a program inside the build tree: a class path there means the build made its jars.
bool JniBuild()
{
    return !FindDataFolders(BuildDir / "app" / "main" / "prankcall").javaClassPath.empty();
}

TEST(DataFoldersTest, AProgramOutsideTheBuildTreeTakesThePackageDataBesideIt)
{
    struct Case {
        std::filesystem::path program;
        std::filesystem::path data;
    };
    // The path is cleaned of dots and "bin" is swapped for "share/prankcall", whatever the program
    // is called: /usr/local/bin/game still gets /usr/local/share/prankcall.
    const Case cases[] = {
        { "/opt/p/bin/prankcall", "/opt/p/share/prankcall" },
        { "/opt/p/bin/../bin/./prankcall", "/opt/p/share/prankcall" },
        { "/usr/local/bin/game", "/usr/local/share/prankcall" },
        // Beside the build tree, not inside it: a name that only starts alike.
        { BuildDir.string() + "-installed/bin/prankcall", BuildDir.string() + "-installed/share/prankcall" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.string());
        const DataFolders folders = FindDataFolders(c.program);
        EXPECT_EQ(folders.assets, c.data / "assets");
        EXPECT_EQ(folders.scenarios, c.data / "scenarios");
        if (JniBuild()) {
            // ElementsAre also checks the order, with the host jar first.
            EXPECT_THAT(folders.javaClassPath,
                ElementsAre((c.data / "java" / "prankcall-host.jar").string(),
                    (c.data / "java" / "prankcall-testdouble.jar").string()));
        } else {
            EXPECT_THAT(folders.javaClassPath, IsEmpty());
        }
    }
}

TEST(DataFoldersTest, AProgramOfTheBuildTreeTakesTheSourceTreeAndTheBuildsJars)
{
    // The last path climbs out of tests but stays within the build tree, and its program need not
    // exist.
    const std::filesystem::path programs[] = {
        prankcall::RunningProgram(),
        BuildDir / "app" / "main" / "prankcall",
        BuildDir / "tests" / ".." / "elsewhere" / "tool",
    };
    for (const std::filesystem::path& program : programs) {
        SCOPED_TRACE(program.string());
        const DataFolders folders = FindDataFolders(program);
        EXPECT_TRUE(std::filesystem::is_regular_file(folders.assets / "media.json"));
        EXPECT_TRUE(std::filesystem::is_regular_file(folders.assets / "localization" / "terms.json"));
        EXPECT_TRUE(std::filesystem::is_regular_file(folders.scenarios / "main-road.scenario"));
        // Without jars the list is empty and the loop checks nothing.
        for (const std::string& jar : folders.javaClassPath) {
            EXPECT_TRUE(std::filesystem::is_regular_file(jar)) << jar;
            EXPECT_TRUE(std::filesystem::path(jar).parent_path().string().starts_with(BuildDir.string())) << jar;
        }
        EXPECT_EQ(folders.assets, prankcall::ShippedData().assets);
    }
}

} // namespace
