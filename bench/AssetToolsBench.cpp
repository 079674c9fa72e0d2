// How fast the stage generator proves steps fair: one line refinement, and the opening choice
// for a whole step of the largest stage size.
#include <benchmark/benchmark.h>

#include <string>

#include "lib/LineSolver.h"
#include "lib/StepSolver.h"

namespace {

std::string ringPicture(int side) {
    std::string cells(static_cast<size_t>(side) * side, '0');
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const int dr = 2 * r - side + 1, dc = 2 * c - side + 1, d = dr * dr + dc * dc;
            if (d < side * side && d > side * side / 3) cells[r * side + c] = '1';
        }
    return cells;
}

void BM_RefineLine(benchmark::State& state) {
    const std::vector<int> runs = {3, 1, 4, 2};
    for (auto _ : state) {
        std::vector<int8_t> cells(20, gkt::CELL_UNKNOWN);
        benchmark::DoNotOptimize(gkt::LineSolver::refine(runs, cells));
    }
}
BENCHMARK(BM_RefineLine);

void BM_ChooseOpeningsLargestStep(benchmark::State& state) {
    const gkt::StepSolver solver(20, ringPicture(20));
    for (auto _ : state) benchmark::DoNotOptimize(solver.chooseOpenings("", 48));
}
BENCHMARK(BM_ChooseOpeningsLargestStep)->Unit(benchmark::kMillisecond);

}  // namespace
