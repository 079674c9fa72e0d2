#pragma once

#include <string>

// One row of the stage catalogue "json/stage.json": the stage definition and its answer word in
// every language. Copied by value to whoever reads it (stage loading, answer texts).
struct StageListInfo {
    std::string question;  // kept; nothing reads it
    std::string en;
    std::string de;
    std::string fr;
    std::string es;
    std::string kr;
    std::string pt;
    std::string ja;
    std::string zh;
    std::string definition;  // itself a JSON text; its "colorinfo" is the picture
    int stagetime = 0;       // kept; nothing reads it
};
