// Starts a Java VM with the stand-in activity in a process of its own and prints the device id the
// game library reads, so a test can compare the ids of separate launches. The writable directory
// comes from $GK_WRITABLE_DIR.
#include <cstdio>
#include <string>

#include "bridge/JavaVmHost.h"
#include "engine/services/FileUtils.h"
#include "foundation/AppActivityBridge.h"

int main() {
    gk::JavaVmSettings settings;
    settings.writableDir = loom::FileUtils::getInstance()->getWritablePath();
    std::string error;
    if (!gk::JavaVmHost::start(settings, &error)) {
        std::fprintf(stderr, "probe: %s\n", error.c_str());
        return 1;
    }
    // Marked, because the VM may write its own warnings to the same stream.
    std::printf("device id: %s\n", getUniqueIdentifier().c_str());
    return 0;
}
