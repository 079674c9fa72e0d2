/*
 * Turns the placed flags of a jigsaw into a text of "0" and "1" and back, and keeps that text in
 * the settings. `build` and `restore` mirror each other: character i belongs to home index i.
 */
#include "jigsaw/BoardStateText.h"

#include <algorithm>

#include "engine/services/Settings.h"

std::string BoardStateText::key(const std::string& userIdx, int stage, int step) {
    return userIdx + "_" + std::to_string(stage) + "_" + std::to_string(step);
}

std::vector<bool> BoardStateText::restore(const std::string& stored, int pieceCount) {
    // A negative count becomes 0, since cast to `size_t` it would ask for a huge vector.
    std::vector<bool> placed(static_cast<std::size_t>(std::max(pieceCount, 0)), false);
    // A 64-character text for a 25-piece board gives an empty board, not a partly filled one.
    if (stored.empty() || static_cast<int>(stored.size()) != pieceCount) return placed;
    // A finished board left behind (the app went away before its completion was reported) comes
    // back finished: the scene completes it.
    for (std::size_t i = 0; i < placed.size(); ++i) placed[i] = stored[i] == '1';
    return placed;
}

std::string BoardStateText::build(const std::vector<bool>& placedByHome) {
    std::string text(placedByHome.size(), '0');
    for (std::size_t i = 0; i < placedByHome.size(); ++i)
        if (placedByHome[i]) text[i] = '1';
    return text;
}

std::string BoardStateText::load(const std::string& key) {
    return loom::Settings::getInstance()->getString(key, "");
}

void BoardStateText::save(const std::string& key, const std::string& text) {
    loom::Settings::getInstance()->setString(key, text);
}
