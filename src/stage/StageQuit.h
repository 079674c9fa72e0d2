#pragma once

#include "core/BasePopup.h"

// Asks whether to leave the running stage (the back key, the option bar's exit, a declined
// keep-going question). Its art and buttons come with the stage screens; for now it is the
// card-sized dialog that drops in and closes by the back key.
class StageQuit : public BasePopup {
public:
    static StageQuit* create();
    using BasePopup::init;
    bool init() override;
    const char* typeName() const override { return "StageQuit"; }
};
