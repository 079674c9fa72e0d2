#pragma once

#include <rapidjson/document.h>

#include <string>

// What opening a stage needs from the answer to "stage/postStageStart": the picture definition and
// the answer word, the play count and whether the stage was cleared before, and the server's play
// id. The server's answer carries them; when the local store answered (an empty reply) they come
// from the stage catalogue and the player's own record of the stage. Read by the game manager's
// stage loading; holds no engine objects, so it is checked without a screen.
class StageStartPlan {
public:
    std::string definition;
    std::string answer;
    int playCount = 0;
    int clearState = 0;  // 3 when cleared before, else 0
    std::string playIdx;
    // The server answered with a status other than success: the stage must not open.
    bool refused = false;

    // `fromServer` is the request's ok flag; the reply's shape decides where each value comes from.
    static StageStartPlan read(bool fromServer, const rapidjson::Value& reply, int stage);

private:
    void readPicture(const rapidjson::Value& reply, int stage);
    void readPlays(const rapidjson::Value& reply, int stage);
};
