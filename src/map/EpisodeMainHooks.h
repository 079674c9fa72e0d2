#pragma once

#include <functional>
#include <vector>

#include "core/PopupType.h"
#include "core/Result.h"

namespace loom {
class Node;
}
class BasePopup;
class EpisodeMain;

// Where the screens the map opens, and the panels it carries, plug into the episode map: the code
// of each registers its factory here. EpisodeMain shows or places what a factory makes; without a
// factory, or when it makes nothing, the map goes on without that piece (no popup, no panel, no
// overlay). The popup sequence on arrival plugs in as one step function; without it the sequence
// ends at once, so a pending stage still opens.
class EpisodeMainHooks {
public:
    using PanelFactory = std::function<loom::Node*()>;
    using StatePanelFactory = std::function<loom::Node*(int gameState)>;
    using PanelAction = std::function<void(loom::Node* panel)>;

    // The stage-start card of a stage.
    static std::function<BasePopup*(int stage)> stageStart;
    // The out-of offer of a kind, for a stage and step.
    static std::function<BasePopup*(POPUP_TYPE type, int stage, int step)> outOfPopup;
    // The jigsaw book opened at an episode.
    static std::function<BasePopup*(int episode)> jigsawBook;
    // The language choice.
    static std::function<BasePopup*()> languagePopup;
    // The game tutorial with its pages.
    static std::function<loom::Node*(const std::vector<int>& pages)> gameTutorial;
    // One step of the popup sequence; it ends with EpisodeMain::endPopupSequence.
    static std::function<void(EpisodeMain* map, Result result)> popupSequence;

    // The map's panels (the map passes its game state, 0).
    static StatePanelFactory userPanel;
    static StatePanelFactory optionPanel;
    static PanelFactory offerPanel;
    static PanelFactory pagerPanel;
    static PanelFactory navigatePanel;
    // The offer button follows "update_offer"; the drawer lays itself out after a size change.
    static PanelAction updateOfferPanel;
    static PanelAction resizeNavigatePanel;

    static void clear();
};
