#pragma once

#include <functional>
#include <optional>
#include <string>

namespace host {

// The scenes by build index, the active one, and a load asked for inside a
// frame, which the frame loop runs at its end.
class SceneList {
public:
    static void Register(int buildIndex, std::string name, std::function<void()> build);
    // Throws when no scene has that build index.
    static void CheckExists(int buildIndex);
    // Destroys the active scene's objects and builds the scene.
    static void Load(int buildIndex);
    static void Request(int buildIndex);
    static std::optional<int> TakeRequest();
    static int ActiveIndex();
    static std::string ActiveName();
    static void Reset();
};

} // namespace host
