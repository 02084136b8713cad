#include "app/Scenario.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::printf("usage: prankcall SCENARIO\n");
        return 2;
    }
    try {
        const auto scenario = prankcall::Scenario::Load(argv[1]);
        std::printf("%zu commands\n", scenario.Commands().size());
    } catch (const prankcall::ScenarioSyntaxError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    return 0;
}
