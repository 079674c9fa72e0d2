#pragma once

#include <random>
#include <string>

// Where the soak kills the host: a kind of moment in the scripted player's course, known by the
// milestone lines the host prints there. The soak picks a point and how many of its lines to let
// pass, and kills the host right after the last of them. Used by SoakRun.
class KillPoint {
public:
    enum Kind { Launch, Map, MidStage, AfterResultCard, MidJigsaw };
    static constexpr int kKinds = 5;

    // A point of a random kind, with a random count of its lines up to that kind's most.
    static KillPoint pick(std::mt19937& random);
    KillPoint(Kind kind, int lines) : kind_(kind), linesToPass_(lines) {}

    Kind kind() const { return kind_; }
    const char* name() const { return nameOf(kind_); }
    static const char* nameOf(Kind kind);
    // Counts the line when it is one of this point's; true once the point is reached.
    bool reachedWith(const std::string& line);
    static bool isLineOf(Kind kind, const std::string& line);

private:
    Kind kind_;
    int linesToPass_;
    int linesSeen_ = 0;
};
