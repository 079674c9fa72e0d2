#pragma once

#include <string>

namespace gkserver {

// A fault the server plays on chosen commands, for tests of the game's failure paths.
struct Fault {
    enum class Kind {
        Delay,     // answer `value` milliseconds late (the command is carried out as usual)
        Http,      // answer with HTTP status `value` and no body
        Status,    // answer with "packet_status" `value` (100, 400, 500, ...)
        Garbage,   // answer with a body that is no ciphertext
        Tampered,  // answer with a ciphertext whose tag no longer fits
    };

    std::string command;  // the "cmd" it applies to; "*" for every command
    Kind kind = Kind::Delay;
    int value = 0;
    int times = -1;  // how many requests it meets, -1 for all
    // Carried out first, then the answer is lost to the fault (for a retry that must not count twice).
    bool afterApplying = false;

    // "delay", "http", "status", "garbage", "tampered"; false for anything else.
    static bool kindFromName(const std::string& name, Kind& kind);
};

}  // namespace gkserver
