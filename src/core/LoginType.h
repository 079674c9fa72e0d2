#pragma once

// How the player is signed in, as the sign-in service and its screens see it.
enum LoginType {
    LOGIN_NONE = 0,
    LOGIN_SOCIAL = 1,  // with the social network
    LOGIN_APPLE = 2,   // Apple's sign-in; only where the platform offers it
};
