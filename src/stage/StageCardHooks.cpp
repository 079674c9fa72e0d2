/*
 * Passes stage loads and tutorial requests on to functions held in two static slots, and checks
 * for an empty slot first.
 */
#include "stage/StageCardHooks.h"

StageCardHooks::StageLoader StageCardHooks::m_StageLoader;
StageCardHooks::TutorialMaker StageCardHooks::m_TutorialMaker;

void StageCardHooks::stageLoading(int stage, int step, bool fresh) {
    if (m_StageLoader) m_StageLoader(stage, step, fresh);
}

loom::Node* StageCardHooks::createGameTutorial(const std::vector<int>& pages) {
    return m_TutorialMaker ? m_TutorialMaker(pages) : nullptr;
}
