#pragma once

namespace gkserver {

class CommandRouter;

// Wands between friends: a player sends a friend one wand a day, asks a friend for one once a day,
// and claims each wand sent to them once ("brush"/"giftcount" say how many came). Sending to a
// friend who asked answers the ask. Seeded friends answer an ask with a wand at once. The inbox
// lists the open asks and the unclaimed wands.
class GiftCommands {
public:
    static void addTo(CommandRouter& router);
};

}  // namespace gkserver
