#pragma once

#include <map>
#include <string>
#include <vector>

// What a device has stored of the player's progress, read straight from the files the game
// writes in its writable directory (the save database "gknotsave.db3" and the stored settings
// "settings.json"), with no game code in between: stage and jigsaw records, episodes, counters,
// items and the saved boards of half-done jigsaws. Two readings tell whether anything stored went
// backwards between them. Used by the soak and by the tests of whole scripted runs.
class StoredProgress {
public:
    struct Stage {
        int star = 0;
        int playCounts[4] = {0, 0, 0, 0};
        int bestTime = 0;
    };
    struct Jigsaw {
        bool unlocked[3] = {false, false, false};
        int playCounts[3] = {0, 0, 0};
        int bestTimes[3] = {0, 0, 0};
    };

    // Reads the directory; what cannot be read is listed in `problems`.
    static StoredProgress read(const std::string& writableDir);

    // The highest stage with a star in the stage records.
    int bestStage() const;
    // Jigsaw pieces the player has had: those held and those spent on unlocked sizes.
    long long piecesEarned() const;
    // Every way in which this reading has less than `before` where the game never takes
    // anything away: records lost or lowered, counters that only grow, flags turned off, pieces
    // lifted from a saved board that was not completed. Empty when nothing went backwards.
    std::vector<std::string> wentBackFrom(const StoredProgress& before) const;
    // One line: best stage, records, counters.
    std::string summary() const;

    std::vector<std::string> problems;
    bool databaseRead = false;
    bool settingsRead = false;
    std::map<int, Stage> stages;
    std::map<int, Jigsaw> jigsaws;
    std::vector<int> episodes;
    // The stored settings' counters; -1 when absent.
    long long gold = -1;
    long long pieces = -1;
    long long wands = -1;
    long long wandMax = -1;
    long long bestStageSetting = -1;
    std::map<int, bool> itemsUnlocked;
    // Saved jigsaw boards by "stage_step": "1" where a piece is placed.
    std::map<std::string, std::string> savedBoards;

private:
    void readDatabase(const std::string& path);
    void readSettings(const std::string& path);
    void compareStages(const StoredProgress& before, std::vector<std::string>& back) const;
    void compareJigsaws(const StoredProgress& before, std::vector<std::string>& back) const;
    void compareCounters(const StoredProgress& before, std::vector<std::string>& back) const;
    void compareSavedBoards(const StoredProgress& before, std::vector<std::string>& back) const;
    bool isCompleted(const std::string& board) const;
};
