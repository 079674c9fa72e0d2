#pragma once

// The top-level scenes the game manager switches between; 0 while none has been shown yet.
enum SceneType {
    SCENE_NONE = 0,
    SCENE_SPLASH = 1,
    SCENE_LOGIN = 2,
    SCENE_EPISODE = 3,
    SCENE_STAGE = 4,
    SCENE_PUZZLE = 5,
};
