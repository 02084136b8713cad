#pragma once

#include "host/engine/Application.h"
#include "host/engine/GameObject.h"
#include "host/engine/Screen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

namespace detail {

// The clock of the frame loop, read many times per frame: plain data,
// initialised at compile time, so that reading it costs a load. Only the
// engine writes it.
struct FrameClock {
    double time = 0;
    double delta = 0;
    int64_t frame = 0;
    bool inFrame = false;
};
extern constinit FrameClock frameClock;

} // namespace detail

enum class FramePhase {
    Regular, // after the component updates of every frame
    Slow, // the slower tick, a few times per second of app time
};

// The frame loop and the scenes. One process-wide engine; tests and the
// runner drive frames explicitly.
//
// A frame, in order: the app time advances by 1 / target frame rate; queued
// native messages are delivered; pending Start hooks run; the regular step
// (component updates, then the regular frame hooks: routines and tasks); the
// slower tick when it is due; the end of frame (deferred destroys, then a
// requested scene load and the destroys its new objects asked for).
class Engine {
public:
    static void Step();
    static void StepFrames(int frames);
    // Runs frames until `seconds` of app time have passed.
    static void RunFor(double seconds);
    // Runs frames until the predicate holds or `maxFrames` ran; true when it held.
    static bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 100000);

    // Scaled app time in seconds, the last frame's delta, and the frame count.
    static double Time() { return detail::frameClock.time; }
    static double DeltaTime() { return detail::frameClock.delta; }
    static int64_t FrameCount() { return detail::frameClock.frame; }
    static bool InFrame() { return detail::frameClock.inFrame; }

    static double SlowTickInterval();

    // Destroys at the end of the current frame (or of the next one, outside a frame).
    static void Destroy(GameObject& object);
    static void Destroy(Component& component);
    static void DontDestroyOnLoad(GameObject& object);

    template<class T> static T* FindObjectOfType()
    {
        T* found = nullptr;
        VisitActiveObjects([&found](GameObject& object) {
            found = object.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    // The first active object with that name, in any loaded scene.
    static GameObject* FindObject(const std::string& name);
    static std::vector<GameObject*> RootObjects();

    // Scenes by build index.
    static void RegisterScene(int buildIndex, std::string name, std::function<void()> build);
    // Inside a frame the load happens at its end; outside, at once.
    static void LoadScene(int buildIndex);
    static int ActiveSceneIndex();
    static std::string ActiveSceneName();

    // Frame hooks run in order of registration; a removed hook never runs again.
    static int AddFrameHook(FramePhase phase, std::function<void()> hook);
    static void RemoveFrameHook(int id);

    // An action run at the start of the next frame, on the main thread; safe
    // from any thread.
    static void PostToNextFrame(std::function<void()> action);
    // A message for a named object's handler, delivered at the start of the
    // next frame; safe from any thread.
    static void PostNativeMessage(std::string objectName, std::string method, std::string argument);

    // Destroys every object and forgets every setting, without running hooks.
    static void Reset();

private:
    static void VisitActiveObjects(const std::function<bool(GameObject&)>& visit);
};

} // namespace host
