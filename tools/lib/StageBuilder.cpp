/*
 * Turns each stage number into a picture plus strings of '0' and '1' that mark its filled, random
 * and opened cells. Candidate subjects are tried in turn: the picture is cut into four quadrants,
 * StepSolver picks the opened cells of each, and random cells are then added only where those
 * openings still solve the step. Openings must therefore be settled before random cells. The
 * fairness check works from the finished strings alone, so it can judge a definition without
 * knowing how it was built.
 */
#include "StageBuilder.h"

#include <numeric>

#include "PictureGrid.h"
#include "StepSolver.h"

namespace gkt {

namespace {

float fillOf(const std::string& cells) {
    // Without this an empty picture would divide zero by zero. Otherwise 9 filled cells of 25 give
    // 0.36.
    if (cells.empty()) return 0.0f;
    return static_cast<float>(std::count(cells.begin(), cells.end(), '1')) / cells.size();
}

// Cells the step may not open: stage 10's first piece must be painted by the player.
std::string forbiddenOpenings(int stage, int step, int half) {
    std::string forbidden(static_cast<size_t>(half) * half, '0');
    // Cell 18 exists only from half 5 on (25 cells); half 4 has 16, so the size test prevents a
    // write past the end.
    if (stage == 10 && step == 1 && half * half > StepRules::kFirstPieceCell)
        forbidden[StepRules::kFirstPieceCell] = '1';
    return forbidden;
}

// Small deterministic generator for the order in which random cells are tried.
uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    // The state wraps at 32 bits. The lowest bits of such a generator repeat after few steps, so
    // they are dropped before a caller takes a remainder.
    return state >> 8;
}

std::vector<int> indicesOf(const std::string& cells, char value) {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i)
        if (cells[i] == value) out.push_back(i);
    return out;
}

// Tests one set of openings against all outcomes of the random cells. No random cells means one
// outcome, the answer itself; two mean four. An outcome with nothing filled is rejected, and the
// first failure ends the search.
bool outcomesUnique(int half, const std::string& cells, const std::vector<int>& randomCells,
                    const std::string& opened) {
    return forEachRandomOutcome(cells, randomCells, [&](const std::string& outcome) {
        return std::count(outcome.begin(), outcome.end(), '1') > 0 && StepSolver(half, outcome).isUnique(opened);
    });
}

}  // namespace

// Artwork is rendered once and found by subject index, so the catalogue must be loaded before this
// runs. It must also outlive the builder, which keeps a reference to it.
StageBuilder::StageBuilder(const SubjectCatalogue& catalogue, const FontRenderer& symbols) : catalogue_(catalogue) {
    for (const auto& subject : catalogue_.subjects()) artwork_.push_back(catalogue_.artwork(subject, symbols));
}

std::vector<StageDefinition> StageBuilder::buildCatalogue(int stageCount) const {
    std::vector<StageDefinition> stages(stageCount);
    const auto& subjects = catalogue_.subjects();
    // Least recently shown subjects go first, so the same picture does not come back soon.
    std::vector<int> lastShown(subjects.size(), 0);
    std::vector<size_t> order(subjects.size());
    // Moves neighbours in the list apart: ten subjects give 0, 7, 4, 1, 8, 5, 2, 9, 6, 3. Each
    // index comes up once as long as the count is not a multiple of 37.
    for (size_t i = 0; i < order.size(); ++i) order[i] = (i * 37) % order.size();
    for (int stage = 1; stage <= stageCount; ++stage) {
        StageDefinition& result = stages[stage - 1];
        result.stage = stage;
        const int side = catalogue_.sideOfStage(stage);
        // The entry keeps its stage number, while side stays 0 and subject stays null.
        if (side < 2 || subjects.empty()) continue;
        std::vector<size_t> candidates;
        const std::string fixed = catalogue_.fixedSubject(stage);
        // A fixed subject is matched by id alone, so its side range does not count.
        for (size_t index : order)
            if (fixed.empty() ? side >= subjects[index].minSide && side <= subjects[index].maxSide
                              : subjects[index].id == fixed)
                candidates.push_back(index);
        // Subjects not yet shown hold 0 and stages start at 1, so they come first. The stable sort
        // keeps the spread order among equals.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](size_t a, size_t b) { return lastShown[a] < lastShown[b]; });
        for (size_t index : candidates) {
            if (tryBuild(stage, side, index, &result)) {
                lastShown[index] = stage;
                break;
            }
        }
    }
    return stages;
}

// Writes to `out` only after all four steps have passed, so the caller can try the next candidate
// on the same entry.
bool StageBuilder::tryBuild(int stage, int side, size_t subjectIndex, StageDefinition* out) const {
    const std::string picture = PictureGrid::fromCoverage(artwork_[subjectIndex], side, 0.5f, 1.35f);
    // Teaching pictures are drawn for their lesson; the others must look like a fair puzzle.
    const bool taught = !catalogue_.fixedSubject(stage).empty();
    const float fill = fillOf(picture);
    if (!taught && (fill < 0.25f || fill > 0.8f)) return false;
    const int half = side / 2;
    std::string randomInfo(picture.size(), '0');
    std::string openInfo(picture.size(), '0');
    // Depends on the stage alone, which keeps results repeatable. One sequence runs through all
    // four steps, so drawing more numbers in one step changes the random cells of the later ones.
    uint32_t seed = static_cast<uint32_t>(stage) * 2654435761u;
    for (int step = 1; step <= 4; ++step) {
        const std::string cells = PictureGrid::quadrant(picture, side, step);
        const float stepFill = fillOf(cells);
        if (!taught && (stepFill < StepRules::kMinStepFill || stepFill > StepRules::kMaxStepFill)) return false;
        const std::string forbidden = forbiddenOpenings(stage, step, half);
        if (forbidden.find('1') != std::string::npos && cells[StepRules::kFirstPieceCell] != '1') return false;
        const StepSolver solver(half, cells);
        const std::string opened = solver.chooseOpenings(forbidden, StepRules::openingLimit(half));
        // An empty text means the limit did not suffice; a step that needs no opening yields all
        // '0' and passes. The limit is 12 for half 10, and the minimum of 2 for half 4.
        if (opened.empty()) return false;

        std::vector<int> randomCells;
        if (StepRules::hasRandomCells(stage)) {
            std::vector<int> candidates;
            // A random cell is filled in some outcomes and empty in others, so it must be filled
            // in the picture and not already shown.
            for (int k : indicesOf(cells, '1'))
                if (opened[k] != '1' && forbidden[k] != '1') candidates.push_back(k);
            // Fisher-Yates shuffle: from the end, each place is swapped with one at or before it.
            for (size_t i = candidates.size(); i > 1; --i) std::swap(candidates[i - 1], candidates[nextRandom(seed) % i]);
            for (int candidate : candidates) {
                if (static_cast<int>(randomCells.size()) >= StepRules::kMaxRandomPerStep) break;
                // Added on trial and taken back if an outcome fails. The whole set is tested each
                // time, because two cells that pass alone may fail together.
                randomCells.push_back(candidate);
                if (!outcomesUnique(half, cells, randomCells, opened)) randomCells.pop_back();
            }
        }
        std::string stepRandom(cells.size(), '0');
        for (int k : randomCells) stepRandom[k] = '1';

        if (StepRules::isJigsawStage(stage)) {
            // Only cells filled in every outcome and left to the player can hold a piece, so
            // opened and random cells do not count.
            int places = 0;
            for (size_t k = 0; k < cells.size(); ++k)
                places += cells[k] == '1' && opened[k] != '1' && stepRandom[k] != '1';
            if (places < StepRules::kPiecePlaces) return false;
        }
        openInfo = PictureGrid::withQuadrant(openInfo, side, step, opened);
        randomInfo = PictureGrid::withQuadrant(randomInfo, side, step, stepRandom);
    }
    out->stage = stage;
    out->side = side;
    out->subject = &catalogue_.subjects()[subjectIndex];
    out->colorInfo = picture;
    out->randomInfo = randomInfo;
    out->openInfo = openInfo;
    return true;
}

// The size checks come first because the later indexing relies on them. `why` is written only on
// failure, where the comma expression sets it and returns false.
bool StageBuilder::isFair(const StageDefinition& d, std::string* why) {
    const size_t cellCount = static_cast<size_t>(d.side) * d.side;
    if (d.side < 2 || d.side % 2 != 0) return *why = "odd or tiny side", false;
    if (d.colorInfo.size() != cellCount || d.randomInfo.size() != cellCount || d.openInfo.size() != cellCount)
        return *why = "picture strings are not side x side long", false;
    const int half = d.side / 2;
    for (int step = 1; step <= 4; ++step) {
        const std::string cells = PictureGrid::quadrant(d.colorInfo, d.side, step);
        const std::string random = PictureGrid::quadrant(d.randomInfo, d.side, step);
        const std::string opened = PictureGrid::quadrant(d.openInfo, d.side, step);
        const std::string label = "step " + std::to_string(step) + ": ";
        std::vector<int> randomCells = indicesOf(random, '1');
        // Clearing an empty cell changes nothing, so the uniqueness test below would not notice a
        // random cell placed on one.
        for (int k : randomCells) {
            if (cells[k] != '1') return *why = label + "random cell on an empty cell", false;
            if (opened[k] == '1') return *why = label + "random cell is also opened", false;
        }
        if (static_cast<int>(randomCells.size()) > StepRules::kMaxRandomPerStep)
            return *why = label + "too many random cells", false;
        if (!outcomesUnique(half, cells, randomCells, opened))
            return *why = label + "not uniquely solvable for every random outcome", false;
        // Random cells count as playable here, unlike in the jigsaw count below.
        int playable = 0;
        for (size_t k = 0; k < cells.size(); ++k) playable += cells[k] == '1' && opened[k] != '1';
        if (playable == 0) return *why = label + "nothing left to paint", false;
        if (d.stage == 10 && step == 1) {
            const int cell = StepRules::kFirstPieceCell;
            if (half * half <= cell || cells[cell] != '1' || opened[cell] == '1' || random[cell] == '1')
                return *why = label + "the first jigsaw piece cell must be a plain filled cell", false;
        }
        if (StepRules::isJigsawStage(d.stage)) {
            int places = 0;
            for (size_t k = 0; k < cells.size(); ++k) places += cells[k] == '1' && opened[k] != '1' && random[k] != '1';
            if (places < StepRules::kPiecePlaces) return *why = label + "too few cells to hide pieces in", false;
        }
    }
    return true;
}

}  // namespace gkt
