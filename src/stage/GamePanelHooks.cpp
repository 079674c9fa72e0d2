#include "stage/GamePanelHooks.h"

GamePanelHooks::NodeFactory GamePanelHooks::itemBar;
std::function<void(loom::Node*)> GamePanelHooks::layoutItemBar;
std::function<void(loom::Node*, int)> GamePanelHooks::recommendItem;
std::function<void(loom::Node*)> GamePanelHooks::unrecommendItem;
GamePanelHooks::NodeFactory GamePanelHooks::recommendToast;
std::function<int(BoardMain*)> GamePanelHooks::bestItem;
GamePanelHooks::NodeFactory GamePanelHooks::optionBar;
