// The soak of the desktop host: kills and restarts the scripted player at random points and
// checks that nothing stored goes backwards (see SoakRun).
#include <iostream>

#include "desktop/SoakRun.h"

int main(int argc, char** argv) {
    SoakRun::Options options;
    options.host = GK_DESKTOP_HOST_FILE;
    std::string error;
    if (!SoakRun::parse(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
        std::cerr << "glimmerknot-soak: " << error << "\n" << SoakRun::usage();
        return 2;
    }
    if (options.help) {
        std::cout << SoakRun::usage();
        return 0;
    }
    return SoakRun(options, std::cout).run();
}
