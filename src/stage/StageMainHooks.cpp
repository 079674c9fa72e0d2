/*
 * Defines the shared hook slots; each starts as an empty std::function, which throws when called,
 * so callers must test it first.
 */
#include "stage/StageMainHooks.h"

StageMainHooks::StepNoticeFactory StageMainHooks::stepClear;
StageMainHooks::StageNoticeFactory StageMainHooks::stageClear;
StageMainHooks::ClearedCardFactory StageMainHooks::stageComplete;
StageMainHooks::FailedCardFactory StageMainHooks::stageFailed;
StageMainHooks::OfferFactory StageMainHooks::outOfPopup;
StageMainHooks::MapNote StageMainHooks::notePlayedStage;
StageMainHooks::MapNote StageMainHooks::noteNextStage;
