/*
 * Holds the plug-in slots shared by the whole process; each starts as an empty std::function,
 * which throws std::bad_function_call when called, so a caller has to test a slot before using it.
 */
#include "map/EpisodeMainHooks.h"

std::function<BasePopup*(int)> EpisodeMainHooks::stageStart;
std::function<BasePopup*(POPUP_TYPE, int, int)> EpisodeMainHooks::outOfPopup;
std::function<BasePopup*(int)> EpisodeMainHooks::jigsawBook;
std::function<BasePopup*()> EpisodeMainHooks::languagePopup;
std::function<loom::Node*(const std::vector<int>&)> EpisodeMainHooks::gameTutorial;
std::function<void(EpisodeMain*, Result)> EpisodeMainHooks::popupSequence;
EpisodeMainHooks::StatePanelFactory EpisodeMainHooks::userPanel;
EpisodeMainHooks::StatePanelFactory EpisodeMainHooks::optionPanel;
EpisodeMainHooks::PanelFactory EpisodeMainHooks::offerPanel;
EpisodeMainHooks::PanelFactory EpisodeMainHooks::pagerPanel;
EpisodeMainHooks::PanelFactory EpisodeMainHooks::navigatePanel;
EpisodeMainHooks::PanelAction EpisodeMainHooks::updateOfferPanel;
EpisodeMainHooks::PanelAction EpisodeMainHooks::resizeNavigatePanel;

// Assigning nullptr empties a slot and destroys the registered callable with whatever it captured.
// A slot added to the class needs its own line here, or its old callable stays registered after a
// clear.
void EpisodeMainHooks::clear() {
    stageStart = nullptr;
    outOfPopup = nullptr;
    jigsawBook = nullptr;
    languagePopup = nullptr;
    gameTutorial = nullptr;
    popupSequence = nullptr;
    userPanel = nullptr;
    optionPanel = nullptr;
    offerPanel = nullptr;
    pagerPanel = nullptr;
    navigatePanel = nullptr;
    updateOfferPanel = nullptr;
    resizeNavigatePanel = nullptr;
}
