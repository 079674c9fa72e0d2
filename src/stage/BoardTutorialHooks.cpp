#include "stage/BoardTutorialHooks.h"

#include "stage/ItemTutorial.h"
#include "stage/StageTutorial.h"

BoardTutorialHooks::StageTutorialFactory BoardTutorialHooks::stageTutorial;
BoardTutorialHooks::ItemTutorialFactory BoardTutorialHooks::itemTutorial;

void BoardTutorialHooks::useTutorials() {
    stageTutorial = [](const std::vector<int>& pages) -> loom::Node* { return StageTutorial::create(pages); };
    itemTutorial = [](int itemKind) -> loom::Node* { return ItemTutorial::create(itemKind); };
}

namespace {

// Defined after the hooks above, so it runs once they exist.
const bool kTutorialsInstalled = (BoardTutorialHooks::useTutorials(), true);

}  // namespace
