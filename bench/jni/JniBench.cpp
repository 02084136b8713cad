/*
 * Times calls from C++ to static Java methods, one with no argument or result and one passing a
 * string each way, on a probe class whose JVM is started by the first benchmark that asks for it.
 */
#include "host/jni/JavaClass.h"
#include "host/jni/Jvm.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

host::jni::JavaClass& Probe()
{
    // Runs once, so both benchmarks share one JVM, embedded before the JavaClass is made.
    static host::jni::JavaClass probe = [] {
        host::jni::JvmOptions options;
        std::stringstream classPath(PRANKCALL_JAVA_CLASSPATH);
        for (std::string entry; std::getline(classPath, entry, ':');) {
            options.classPath.push_back(entry);
        }
        host::jni::Jvm::Embed(options);
        return host::jni::JavaClass("prankcall.test.JniProbe");
    }();
    return probe;
}

void StaticVoidCall(benchmark::State& state)
{
    auto& probe = Probe();
    for (auto _ : state) {
        probe.CallStatic<void>("resetRuns");
    }
}
BENCHMARK(StaticVoidCall);

void StaticStringCall(benchmark::State& state)
{
    auto& probe = Probe();
    const std::string text = "show_open_ads";
    for (auto _ : state) {
        benchmark::DoNotOptimize(probe.CallStatic<std::string>("echo", text));
    }
}
BENCHMARK(StaticStringCall);

} // namespace
