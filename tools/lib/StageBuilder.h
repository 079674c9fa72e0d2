#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "FontRenderer.h"
#include "SubjectCatalogue.h"

namespace gkt {

// One generated stage: its picture and the definition strings the game reads.
struct StageDefinition {
    int stage = 0;
    int side = 0;
    const Subject* subject = nullptr;
    std::string colorInfo;
    std::string randomInfo;
    std::string openInfo;
};

// Rules every step must keep; shared by the generator and the pack tests.
struct StepRules {
    static constexpr float kMinStepFill = 0.15f;
    static constexpr float kMaxStepFill = 0.88f;
    static constexpr int kMaxRandomPerStep = 2;
    static constexpr int kPiecePlaces = 8;  // a jigsaw step hides up to 8 pieces
    static constexpr int kFirstPieceCell = 18;  // stage 10 step 1 always hides its piece here
    static int openingLimit(int half) { return std::max(2, half * half * 12 / 100); }
    static bool hasRandomCells(int stage) { return stage >= 21 && stage % 3 == 0; }
    static bool isJigsawStage(int stage) { return stage % 10 == 0; }
};

// Builds the stage catalogue: picks a subject that makes a fair picture at the stage's size,
// then the opened cells and random cells of each step. Deterministic: the same data always
// gives the same stages.
class StageBuilder {
public:
    StageBuilder(const SubjectCatalogue& catalogue, const FontRenderer& symbols);

    // Stages 1..stageCount in order; a stage no subject fits keeps an empty definition.
    std::vector<StageDefinition> buildCatalogue(int stageCount) const;

    // Checks a definition the way the pack tests do; `why` says what is wrong.
    static bool isFair(const StageDefinition& definition, std::string* why);

private:
    bool tryBuild(int stage, int side, size_t subjectIndex, StageDefinition* out) const;

    const SubjectCatalogue& catalogue_;
    std::vector<Coverage> artwork_;
};

// All 2^k outcomes of a step's random cells; `visit` gets the step answer of each.
template <typename Visit>
bool forEachRandomOutcome(const std::string& cells, const std::vector<int>& randomCells, Visit visit) {
    const int count = static_cast<int>(randomCells.size());
    for (int mask = 0; mask < (1 << count); ++mask) {
        std::string outcome = cells;
        for (int i = 0; i < count; ++i)
            if (mask & (1 << i)) outcome[randomCells[i]] = '0';
        if (!visit(outcome)) return false;
    }
    return true;
}

}  // namespace gkt
