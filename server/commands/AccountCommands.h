#pragma once

namespace gkserver {

class CommandRouter;

// Signing in: "mobile/connect" finds or makes the player of a phone (a guest, by its device id) or
// of a social-network account (by its user id; the phone's guest account becomes it the first
// time), and hands out a fresh user key and session; "login" trades the user id and user key for a
// new session when the old one has expired.
class AccountCommands {
public:
    static void addTo(CommandRouter& router);
};

}  // namespace gkserver
