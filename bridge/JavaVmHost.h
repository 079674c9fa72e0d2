#pragma once

#include <string>
#include <vector>

namespace gk {

// What the Java VM of a process starts with.
struct JavaVmSettings {
    // Where the activity's classes are; empty takes `JavaVmHost::defaultClassPath`.
    std::string classPath;
    // The app's writable directory, handed to the activity for its files (the device id lives there).
    std::string writableDir;
    // Further "-D..." or "-X..." options.
    std::vector<std::string> options;
};

// Starts the one Java VM of a process through the invocation API, as the phone's runtime is
// already there when the activity loads the library. The desktop host and the tests use it before
// anything calls into the activity.
class JavaVmHost {
public:
    // Creates the VM, or succeeds at once when the process already runs one. `error` receives the
    // reason when it fails. Options from $GK_JVM_OPTIONS (blank-separated) are added last.
    static bool start(const JavaVmSettings& settings, std::string* error = nullptr);
    static bool isRunning();

    // Binds the activity's native methods to the four callbacks the library exports. `library` is a
    // dlopen handle (or RTLD_DEFAULT when the library is linked in). Returns how many were bound.
    static int registerActivityNatives(void* library);

    // $GK_BRIDGE_JAR, else the jar this build made.
    static std::string defaultClassPath();
};

}  // namespace gk
