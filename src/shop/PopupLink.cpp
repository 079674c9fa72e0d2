#include "shop/PopupLink.h"

#include <new>

#include "core/BasePopup.h"
#include "stage/OverlayAnswer.h"

PopupLink* PopupLink::create(BasePopup* popup) {
    auto* link = new (std::nothrow) PopupLink(popup);
    return loom::finishCreate(link, link != nullptr);
}

BasePopup* PopupLink::openPopup() const {
    if (!popup || popup->isClosing()) return nullptr;
    // A popup left on a scene on its way out must not close: its "close_popup" tag could be
    // mistaken for a popup of the new scene.
    return OverlayAnswer::onShownScene(popup) ? popup : nullptr;
}
