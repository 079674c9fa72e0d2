#pragma once

namespace gkserver {

class CommandRouter;

// "mobile/sync": what the game played without a connection reaches the server. Stage and jigsaw
// rows join the server's records by the record rules (so a row sent twice changes nothing the
// second time); the item journal's sums are applied once: a sync whose texts are the same as the
// last one applied for the player is a resend of it, and its journal is not counted again.
class SyncCommand {
public:
    static void addTo(CommandRouter& router);
};

}  // namespace gkserver
