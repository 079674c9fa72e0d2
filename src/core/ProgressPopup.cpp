/*
 * Builds the loading overlay and runs it from a single repeating timer. Initialisation places the
 * art, shows the first text and then schedules the step. Each step shows the next length of the
 * text and adds the elapsed time to an idle clock. With auto-hide, that clock decides when to ask
 * the network handler whether work remains, and the game manager does the actual removal.
 */
#include "core/ProgressPopup.h"

#include <new>

#include "core/GameManager.h"
#include "core/LoadingTextCycle.h"
#include "core/NetworkHandler.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/LanguageManager.h"
#include "foundation/TextBox.h"

namespace {
const char* const kStepKey = "loading_step";
const int kMarbleY = 68;
const int kTextY = -84;
}  // namespace

ProgressPopup* ProgressPopup::create(bool autoHide) {
    auto* popup = new (std::nothrow) ProgressPopup();
    // When memory runs out popup is null, and the && keeps the initialisation from being called on
    // it.
    return loom::finishCreate(popup, popup && popup->initWithAutoHide(autoHide));
}

bool ProgressPopup::initWithAutoHide(bool hideWhenIdle) {
    if (!BasePopup::init(0, false, TWEEN_NONE, 0.4f, false)) return false;
    autoHide = hideWhenIdle;
    idleClock = 0;
    // The art comes first because it creates the text box that showFirstText fills.
    addArt();
    showFirstText();
    schedule([this](float elapsed) { onLoadingStep(elapsed); }, kStepSeconds, kStepKey);
    return true;
}

void ProgressPopup::addArt() {
    addContent(ImageManager::getSprite("images/loading/img_marble.png"), 0, kMarbleY, 0);
    addContent(ImageManager::getSprite("images/loading/img_marble_deco.png"), 0, kMarbleY, 0);
    loadingText = TextBox::create(400, 70, "common_txt_002", 50, TEXT_CENTER);
    addContent(loadingText.get(), 0, kTextY, 0);
}

void ProgressPopup::showFirstText() {
    const std::string text = LanguageManager::getInstace()->getText(kLoadingKey);
    // Lengths here count bytes of the text, not letters.
    shownLength = LoadingTextCycle::firstLength(static_cast<int>(text.size()));
    if (shownLength > 0 && loadingText) loadingText->setText(LoadingTextCycle::shownText(text, shownLength));
}

void ProgressPopup::onLoadingStep(float elapsed) {
    idleClock += elapsed;
    // The language may change while the overlay is up; take the text afresh each time.
    const std::string text = LanguageManager::getInstace()->getText(kLoadingKey);
    shownLength = LoadingTextCycle::nextLength(shownLength, static_cast<int>(text.size()));
    if (loadingText) loadingText->setText(LoadingTextCycle::shownText(text, shownLength));
    if (idleClock > kIdleCheckSeconds && autoHide) {
        // Subtracting keeps the surplus: a clock at 5.1 s goes on from 0.1 s. If the queue is
        // still busy, the next look comes about 5 s later.
        idleClock -= kIdleCheckSeconds;
        // This stays the last call of the step: the overlay may be gone once it returns, so no
        // member may be touched after it.
        hideWhenQueueIdle();
    }
}

void ProgressPopup::hideWhenQueueIdle() {
    // A sign-in or sync on its way keeps the overlay up even while nothing is queued.
    const NetworkHandler* network = NetworkHandler::getInstance();
    if (network->state != NET_READY || network->hasQueue()) return;
    // The manager takes this overlay off the scene from inside its own step.
    loom::RefPtr<ProgressPopup> self(this);
    GameManager::getInstance()->hideProgress();
}
