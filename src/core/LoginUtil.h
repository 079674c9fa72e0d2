#pragma once

#include <string>

// The game's side of the activity's social-network sign-in: signing in and out, the sign-in
// state and access token the server sign-in sends, and sharing a cleared stage or jigsaw. One
// instance, created on first use; the application object calls init at launch, the sign-in scene,
// the sign-in and settings popups and the result popups the rest.
class LoginUtil {
public:
    static LoginUtil* getInstance();
    // Drops the one instance; a sign-in callback that arrives afterwards is dropped (tests).
    static void destroyInstance();
    virtual ~LoginUtil() = default;

    // Hands the sign-in callback to the activity and starts its sign-in service.
    virtual void init();

    // Starts the sign-in of that LoginType; the outcome comes back as "facebook_loginupdate". A kind
    // the platform does not offer (none, or Apple here) starts nothing.
    void login(int type);
    // Signs the player out here at once and asks the activity to sign out.
    void logout();
    // LOGIN_SOCIAL when the activity reports a social sign-in, else LOGIN_NONE.
    int getLoginType();
    std::string getFBAccessToken();

    // The activity's sign-in outcome: on success a JSON object with "email", "userid" and
    // "accesstoken" fills the player's sign-in texts (each "" when absent); a failure, or anything
    // but an object, leaves them. Either way "facebook_loginupdate" is announced.
    void onLoginCallback(bool ok, const std::string& json);

    // Signed in: the share dialog with the stage's page; otherwise the player's share sheet with
    // the stage-clear text and the stage picture.
    void shareStageClear(int stage);
    // The same for a finished jigsaw size (step 1..3).
    void sharePuzzleClear(int stage, int step);

private:
    LoginUtil() = default;
    static bool isOffered(int type);
    static void shareWithPicture(int stage, const std::string& textKey);

    static LoginUtil* s_Instance;
};
