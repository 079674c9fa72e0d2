#pragma once

namespace gkserver {

class CommandRouter;

// The rewards of the map: the daily stamp (one claim a day, the seven-day card's reward of the
// day), the operator gifts (each claimed once per player), the welcome-back gift (once per return
// after a week away) and the item unlock (two of an item once its stage is reached, or the one-time
// gift of 100 jigsaw pieces). A second claim is refused and gives nothing.
class RewardCommands {
public:
    static constexpr int kWelcomeBackCategory = 4;
    static constexpr int kWelcomeBackAmount = 50;

    static void addTo(CommandRouter& router);
};

}  // namespace gkserver
