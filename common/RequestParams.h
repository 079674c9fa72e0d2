#pragma once

#include <string>
#include <utility>
#include <vector>

// The parameters of one request as a server reads them: the deciphered JSON object's text
// members, in order. A resent request may carry a name twice; the last copy is the current one.
// Members that are not texts are not parameters and are left out. Linked by the game server and
// the tests' loopback server.
class RequestParams {
public:
    // False (and no members) when the text is not a JSON object.
    bool parse(const std::string& json);

    // The last copy of the member, "" without one.
    std::string get(const std::string& key) const;
    int count(const std::string& key) const;
    std::vector<std::string> keys() const;
    std::string cmd() const { return get("cmd"); }

    std::vector<std::pair<std::string, std::string>> members;
};
