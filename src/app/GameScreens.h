#pragma once

// Connects the screens to the places that open them. The map, the stage scene and the stage cards
// open popups through hooks so that each can be built and tested alone; this is the one place
// where the game plugs the real screens in. The application calls install() at launch; scenario
// tests call it after clearing hooks.
class GameScreens {
public:
    static void install();
};
