/*
 * Picks a random moment at which to kill the host and recognises it by counting milestone lines. A
 * table gives each kind its line beginnings and its highest count; pick draws from it, and
 * reachedWith counts matching lines until the drawn number is met.
 */
#include "desktop/KillPoint.h"

namespace {

struct PointLines {
    const char* name;
    // The milestone lines of the point, by how they begin.
    const char* lines[3];
    // The most of them the soak lets pass before it kills.
    int mostLines;
};

// Indexed by Kind, so the rows must stay in the order of the enum.
const PointLines kPoints[KillPoint::kKinds] = {
    {"at launch", {"== Splash scene", "== Sign-in scene", "== The player taps Play."}, 3},
    {"on the map", {"== Episode map scene", "== The map shows episode", nullptr}, 2},
    {"mid-stage", {"== The player paints step", "== The player uses the", nullptr}, 8},
    {"after the result card", {"== Stage ", nullptr, nullptr}, 1},
    {"mid-jigsaw", {"== The player places piece", nullptr, nullptr}, 25},
};

}  // namespace

KillPoint KillPoint::pick(std::mt19937& random) {
    const Kind kind = static_cast<Kind>(std::uniform_int_distribution<int>(0, kKinds - 1)(random));
    // Starts at 1, because a count of 0 would be reached by the first line of any sort.
    const int lines = std::uniform_int_distribution<int>(1, kPoints[kind].mostLines)(random);
    return KillPoint(kind, lines);
}

const char* KillPoint::nameOf(Kind kind) {
    return kPoints[kind].name;
}

bool KillPoint::isLineOf(Kind kind, const std::string& line) {
    for (const char* start : kPoints[kind].lines)
        if (start && line.rfind(start, 0) == 0) return true;
    return false;
}

bool KillPoint::reachedWith(const std::string& line) {
    if (isLineOf(kind_, line)) ++linesSeen_;
    return linesSeen_ >= linesToPass_;
}
