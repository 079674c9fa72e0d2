#include "desktop/PreviewRun.h"

#include <iomanip>
#include <string>

#include "bridge/StandInActivity.h"
#include "desktop/FrameLoop.h"
#include "desktop/HostConfig.h"
#include "engine/Engine.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/EncryptUtil.h"

namespace {

void showFact(std::ostream& out, const char* name, const std::string& value) {
    out << "  " << std::left << std::setw(18) << name << (value.empty() ? "(no answer)" : value) << "\n";
}

}  // namespace

void PreviewRun::run(const HostConfig& config, uint64_t frames, bool paced, const std::atomic<bool>& stop,
                     std::ostream& out) {
    showFacts(out);
    showCipher(config, out);
    showPurchase(out);
    showScene(frames, paced, stop, out);
}

void PreviewRun::showFacts(std::ostream& out) {
    out << "Device and app facts, as the game library reads them from the activity:\n";
    showFact(out, "app version", getAppVersion());
    showFact(out, "package", getPackageIdentifier());
    showFact(out, "app name", getAppName());
    showFact(out, "store", getStore());
    showFact(out, "country", getCountry());
    showFact(out, "language", getLocalLanguage());
    showFact(out, "user agent", getUserAgent());
    showFact(out, "signature", getSignature());
    showFact(out, "device id",
             getUniqueIdentifier().empty() ? "" : "kept in the writable directory (not shown)");
    showFact(out, "network", checkInternetConnected() ? "online" : "offline");
    showFact(out, "local path", getLocalPath(""));
    showFact(out, "banner loaded", isLoadedBanner() ? "yes" : "no");
}

void PreviewRun::showCipher(const HostConfig& config, std::ostream& out) {
    EncryptUtil::setKey(config.payloadKey);
    const std::string request = "{\"cmd\":\"mobile/connect\",\"version\":\"" + getAppVersion() + "\"}";
    const std::string cipher = EncryptUtil::encrypt(request);
    const bool readBack = !cipher.empty() && EncryptUtil::decrypt(cipher) == request;
    out << "Payload cipher: a request enciphered under the configured key "
        << (readBack ? "reads back unchanged" : "does NOT read back") << "\n";
}

void PreviewRun::showPurchase(std::ostream& out) {
    int events = 0;
    int framesWaited = 0;
    initInapp([&events](int, const std::string&) { ++events; });
    buyInapp("preview_gold_pack");
    while (events == 0 && framesWaited < 10) {
        gk::StandInActivity::pump();
        ++framesWaited;
    }
    m_InappCallback = nullptr;
    out << "Store: a test purchase "
        << (events ? "reached the game's callback on the frame thread after " : "got no answer in ")
        << framesWaited << " frame(s)\n";
}

void PreviewRun::showScene(uint64_t frames, bool paced, const std::atomic<bool>& stop, std::ostream& out) {
    loom::Director* director = loom::Director::getInstance();
    loom::Scene* scene = loom::Scene::create();
    loom::Node* knot = loom::Node::create();
    knot->setName("knot");
    knot->setContentSize(loom::Size2(120, 120));
    knot->setPosition(260, 490);
    knot->runAction(loom::MoveBy::create(1.0f, loom::Vec2(0, 100)));
    knot->runAction(loom::RotateBy::create(1.0f, 90));
    scene->addChild(knot, 0, 1);
    director->runWithScene(scene);

    uint64_t ran = FrameLoop::run(frames, paced, stop);
    out << "Ran " << ran << " frame(s), " << std::fixed << std::setprecision(2) << director->getTotalTime()
        << " s of game time. The scene now:\n"
        << loom::dumpTree(director->getRunningScene());
}
