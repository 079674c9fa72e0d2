#pragma once

// The music of a scene, handed to SoundManager::playBgm: the map, the logic stage and the jigsaw
// each have their own looping track.
enum BgmType {
    BGM_NONE = 0,
    BGM_GAME = 1,
    BGM_STAGE = 2,
    BGM_PUZZLE = 3,
};
