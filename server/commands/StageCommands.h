#pragma once

namespace gkserver {

class CommandRouter;

// The logic stage: the friends' ranking of a stage, the start (a wand, a play count and a play id),
// each finished step, the clear (the record's stars and best time, the best stage, the wand back,
// pieces found on a jigsaw stage's first clear, the next episode), a failure, and the use of an
// in-stage item. A play's rewards come once, however often its clear is reported.
class StageCommands {
public:
    static void addTo(CommandRouter& router);
};

}  // namespace gkserver
