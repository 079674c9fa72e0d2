#pragma once

#include <rapidjson/document.h>

#include "engine/core/Ref.h"

// An episode the player has unlocked. Reference counted because the current episode may stay in
// use after the episode list that held it was rebuilt. Built by the player-state merges and the
// local store; read by the map and the loading flows.
class UserEpisode : public loom::Ref {
public:
    // An episode with the defaults (episode 1, status 1).
    static UserEpisode* create();
    // One read from a reply's episode object; missing members keep the defaults.
    static UserEpisode* create(const rapidjson::Value& json);

    virtual bool init();
    // Rereads the same members into this record; missing members keep their values.
    void onUpdate(const rapidjson::Value& json);

    int episode = 1;
    int status = 1;
    int starcount = 0;
    int totaltimes = 0;
    int laststage = 0;
};
