/*
 * Runs a fixed tour of the game library and prints what each part answers: device facts, a cipher
 * round trip, a test purchase, a stage played on the boards, then further frames. The steps run in
 * sequence on the calling thread. The scene comes last because its tree shows what the board demo
 * left on screen.
 */
#include "desktop/PreviewRun.h"

#include <iomanip>
#include <string>

#include "bridge/StandInActivity.h"
#include "core/BuildSettings.h"
#include "desktop/BoardDemo.h"
#include "desktop/FrameLoop.h"
#include "engine/Engine.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/EncryptUtil.h"

namespace {

// Early enough to have a short stage, late enough for a real picture.
constexpr int kDemoStage = 21;

void showFact(std::ostream& out, const char* name, const std::string& value) {
    // The width applies only to the next item, so the name is padded to 18 characters and the
    // value is printed as it is.
    out << "  " << std::left << std::setw(18) << name << (value.empty() ? "(no answer)" : value) << "\n";
}

}  // namespace

void PreviewRun::run(uint64_t frames, bool paced, const std::atomic<bool>& stop, std::ostream& out) {
    showFacts(out);
    showCipher(out);
    showPurchase(out);
    out << "\nA stage of the asset pack, played on the game's boards by touch:\n";
    BoardDemo::play(kDemoStage, out);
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
    // Only whether there is an id is told: a missing one still prints as "(no answer)", any other
    // is replaced by this note.
    showFact(out, "device id",
             getUniqueIdentifier().empty() ? "" : "kept in the writable directory (not shown)");
    showFact(out, "network", checkInternetConnected() ? "online" : "offline");
    showFact(out, "local path", getLocalPath(""));
    showFact(out, "banner loaded", isLoadedBanner() ? "yes" : "no");
}

void PreviewRun::showCipher(std::ostream& out) {
    // The key has to be in place before encrypt and decrypt, which take only the text.
    EncryptUtil::setKey(BuildSettings::getInstance()->payloadKey);
    const std::string request = "{\"cmd\":\"mobile/connect\",\"version\":\"" + getAppVersion() + "\"}";
    const std::string cipher = EncryptUtil::encrypt(request);
    // An empty cipher counts as a failure without trying to decipher it.
    const bool readBack = !cipher.empty() && EncryptUtil::decrypt(cipher) == request;
    out << "Payload cipher: a request enciphered under the configured key "
        << (readBack ? "reads back unchanged" : "does NOT read back") << "\n";
}

void PreviewRun::showPurchase(std::ostream& out) {
    int events = 0;
    int framesWaited = 0;
    // The callback counts into a local variable by reference, so it must not outlive this
    // function.
    initInapp([&events](int, const std::string&) { ++events; });
    buyInapp("preview_gold_pack");
    // Each pump stands for one frame. The wait ends at the first answer or after 10 pumps, so a
    // store that stays silent cannot hang the run.
    while (events == 0 && framesWaited < 10) {
        gk::StandInActivity::pump();
        ++framesWaited;
    }
    // Drops the callback before the counter it refers to goes out of scope.
    m_InappCallback = nullptr;
    out << "Store: a test purchase "
        << (events ? "reached the game's callback on the frame thread after " : "got no answer in ")
        << framesWaited << " frame(s)\n";
}

void PreviewRun::showScene(uint64_t frames, bool paced, const std::atomic<bool>& stop, std::ostream& out) {
    loom::Director* director = loom::Director::getInstance();
    // The count that came back is printed rather than the one asked for, as the loop is also given
    // a stop flag.
    uint64_t ran = FrameLoop::run(frames, paced, stop);
    out << "\nRan " << ran << " more frame(s), " << std::fixed << std::setprecision(2)
        << director->getTotalTime()
        << " s of game time in all. The last board on screen, three levels deep:\n"
        << loom::dumpTree(director->getRunningScene(), 3);
}
