#include "jigsaw/PuzzleCourse.h"

bool PuzzleCourse::complete() {
    if (completionTaken) return false;
    completionTaken = true;
    completed = true;
    return true;
}

bool PuzzleCourse::quit() {
    if (completionTaken) return false;
    finishCount = 0;
    return true;
}

bool PuzzleCourse::retry() {
    if (completionTaken) return false;
    retryRequested = true;
    return true;
}

PuzzleCourse::Step PuzzleCourse::finish() {
    const int before = finishCount++;
    // The scene is left once; a quit heard on the way out must not start a second load.
    if (left) return Step::Nothing;
    if (before == 0) return completed ? Step::ShowCompletion : Step::FinishAgain;
    if (before != 1) return Step::Nothing;
    left = true;
    return retryRequested ? Step::Retry : Step::ToMap;
}
