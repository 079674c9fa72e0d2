#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/SceneType.h"
#include "network/NetworkTestSupport.h"

// One scene the game manager had built, as the scene builders saw it.
struct BuiltScene {
    SceneType type;
    int a;
    int b;
    bool stagePlayable;  // the stage data held when the scene was built could be played
};

// The loading flows through the real request queue: the loopback game server or, with the network
// switched off, the local store; the wall clock pinned; every scene built through a recording
// builder; the sign-in events counted.
class FlowsTest : public NetworkTest {
protected:
    // Far past 2038, so every stored second needs 64 bits.
    static constexpr int64_t kNow = 4102444800LL;

    void SetUp() override;
    void TearDown() override;

    // Switches at once and runs the frame that puts the scene on screen.
    void goTo(SceneType type);
    void setOnline(bool online) { gk::StandInActivity::setNetworkConnected(online); }
    // Frames until the queue is empty and nothing is in flight (replies delivered).
    bool settle() { return queueDrained(); }

    loom::Node* overlay() const;
    // The recorded popups of the running scene as "tag order type" lines.
    std::vector<std::string> recordedPopups() const;
    // The commands the server read from `from` on.
    std::vector<std::string> commandsSince(size_t from) const;
    int64_t storedBrushTime() const;
    void setStoredBrushTime(int64_t seconds) const;
    // Wands as the player state and the stored setting hold them.
    void setWands(int brush, int brushMax, int brushTime) const;
    // A stage record in memory and in the local store, as a synchronised player would have.
    void addStageRecord(int stage, int star, int play1, int play2, int play3, int play4) const;

    // A reply to "stage/postStageStart" carrying a catalogue stage's picture.
    static std::string stageReply(int catalogueStage, const std::string& extra = "");
    static std::string compact(const rapidjson::Value& value);

    UserInfo* user = nullptr;
    std::vector<BuiltScene> built;
    bool failStageBuilds = false;
    std::map<std::string, int> events;
    std::string savedLanguage;
};
