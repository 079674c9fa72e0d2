#pragma once

namespace gkserver {

class CommandRouter;

// "payment/postBuyProduct": a store receipt (paid with money through the platform's store) or a
// purchase for gold or jigsaw pieces. Each store order id and each gold or piece payment id is
// granted once; sent again it is refused and grants nothing. Gold and pieces never go below 0: a
// purchase the player cannot pay is refused with the balances the player really holds.
class PaymentCommands {
public:
    static void addTo(CommandRouter& router);
};

}  // namespace gkserver
