// A saved jigsaw board as the jigsaw scene finds it in the stored settings: the first byte picks
// the jigsaw (stage and size), the rest is the stored text. The scene opens with exactly the
// pieces the text places (a text of another length places none) and plays on; a full board is a
// jigsaw finished before the app went away, and its completion starts once the scene is in.
#include <algorithm>
#include <cstdint>

#include "core/GameManager.h"
#include "core/SceneFactory.h"
#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Settings.h"
#include "fuzz/FuzzSupport.h"
#include "jigsaw/BoardStateText.h"
#include "jigsaw/PuzzleMain.h"
#include "jigsaw/PuzzlePiece.h"

namespace {

constexpr const char* kUser = "u7";
constexpr int kJigsaws = 70;
constexpr int kSizes = 3;

PuzzleMain* runningJigsaw() {
    loom::Scene* scene = loom::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<PuzzleMain*>(scene->getChildByTag(SceneFactory::kMainLayerTag)) : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::freshInstall();
    const int stage = 10 * (1 + data[0] % kJigsaws);
    const int step = 1 + (data[0] / kJigsaws) % kSizes;
    const std::string stored = fuzz::text(data + 1, size - 1);
    UserInfo::getInstance()->userIdx = kUser;
    BoardStateText::save(BoardStateText::key(kUser, stage, step), stored);

    GameManager::getInstance()->changeScene(SCENE_PUZZLE, stage, step);
    fuzz::runFrames(1);
    // Held: the completion may replace the scene.
    loom::RefPtr<PuzzleMain> jigsaw(runningJigsaw());
    fuzz::require(jigsaw != nullptr, "every jigsaw opens whatever its saved board says");
    const auto& pieces = jigsaw->getPieces();
    const std::vector<bool> expected = BoardStateText::restore(stored, static_cast<int>(pieces.size()));
    for (const auto& piece : pieces) {
        fuzz::require(piece->homeIndex >= 0 && piece->homeIndex < static_cast<int>(pieces.size()),
                      "every piece has a home on the board");
        fuzz::require(piece->isPlaced == expected[static_cast<std::size_t>(piece->homeIndex)],
                      "the board opens with exactly the pieces the saved text places");
    }
    const bool finished = std::all_of(expected.begin(), expected.end(), [](bool placed) { return placed; });
    fuzz::runFrames(120);
    if (finished)
        fuzz::require(runningJigsaw() != jigsaw.get() || jigsaw->playState == PuzzleMain::kPlayStatePaused,
                      "a finished board goes on to its completion");
    return 0;
}
