#pragma once

// How the jigsaw scene ends: completion, quit and retry all pass through `finish`, which counts
// its calls so a completion first shows its popup and leaves when that closes, while quit and
// retry leave at once, and any later call (a late animation, a second close) does nothing.
// A completion is taken once only, and once taken it is kept: a quit or retry that comes after
// the last piece went home is refused, so the finished jigsaw is always reported. PuzzleMain
// holds one.
class PuzzleCourse {
public:
    enum class Step {
        ShowCompletion,  // open the completion popup; its closing calls finish again
        FinishAgain,     // nothing to show: call finish again at once
        Retry,           // empty the saved board and load the same jigsaw afresh
        ToMap,           // back to the episode map
        Nothing,
    };

    // False when the jigsaw was already completed: the completion must not run twice.
    bool complete();
    // False when the jigsaw is already completed: nothing is left to quit or retry.
    bool quit();
    bool retry();
    Step finish();

    bool isCompleted() const { return completed; }
    bool isRetryRequested() const { return retryRequested; }
    int getFinishCount() const { return finishCount; }

private:
    int finishCount = 0;
    bool completed = false;
    bool retryRequested = false;
    bool completionTaken = false;
    bool left = false;
};
