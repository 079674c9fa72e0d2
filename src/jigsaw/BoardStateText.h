#pragma once

#include <string>
#include <vector>

// The saved arrangement of one jigsaw size between visits: a text of one character per piece,
// "1" where the piece of that home index is on the board, "0" elsewhere, kept in the stored
// settings under "<user>_<stage>_<step>". A stored text is outside data: one of another length
// is ignored; a full board is a finished jigsaw whose completion was never reported. PuzzleMain
// reads it on entering, writes it after every snap and empties it on retry; the completion popup
// removes it.
class BoardStateText {
public:
    static std::string key(const std::string& userIdx, int stage, int step);

    // Which pieces start placed for a stored text and a piece count.
    static std::vector<bool> restore(const std::string& stored, int pieceCount);
    // The text for the pieces' placed flags, indexed by home index.
    static std::string build(const std::vector<bool>& placedByHome);

    // The stored settings under the key; "" when absent.
    static std::string load(const std::string& key);
    static void save(const std::string& key, const std::string& text);
};
