#include "stage/StageQuit.h"

StageQuit* StageQuit::create() {
    return loom::createAutoreleased<StageQuit>();
}

bool StageQuit::init() {
    if (!BasePopup::init(0, false, TWEEN_DROP, 0.4f, false)) return false;
    setContentSize(581, 444);
    return true;
}
