#pragma once

namespace prankcall {

// The first scene's build index and name.
inline constexpr int FIRST_SCENE_INDEX = 0;
inline constexpr const char* FIRST_SCENE_NAME = "FirstScene";

// The editor data of the first scene: the root object with its frame
// scheduler, the callback receiver, the loading view with its bar, the main
// canvas the screens go under, the popup canvas and the gameplay sound that
// the settings popup mutes. The objects come alive in that order.
void BuildFirstScene();

// Registers the first scene with the engine under its build index.
void RegisterFirstScene();

} // namespace prankcall
