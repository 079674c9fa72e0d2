/*
 * Storage for the two tutorial factories, both empty until assigned.
 */
#include "stage/BoardTutorialHooks.h"

BoardTutorialHooks::StageTutorialFactory BoardTutorialHooks::stageTutorial;
BoardTutorialHooks::ItemTutorialFactory BoardTutorialHooks::itemTutorial;
