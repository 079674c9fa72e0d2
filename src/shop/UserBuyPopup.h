#pragma once

#include <functional>
#include <string>

#include "core/BasePopup.h"
#include "core/PopupType.h"

class PopupLink;

// The wand shop (POPUP_BUY_WAND: one wand, the full set and "Wand Max +1") and the jigsaw-piece
// shop (POPUP_BUY_PUZZLE: four piece packs), one popup selected by its kind. Opened by the map's
// user panel and by the jigsaw unlock popup; it never fills its Result. A purchase that goes
// through, or a rewarded video that earns its wand, closes it.
class UserBuyPopup : public BasePopup {
public:
    static constexpr int kContentOffset = 60;
    static constexpr float kDimOpacity = 0.4f;
    static constexpr int kTitleBarY = 354;
    static constexpr int kTitleX = 3;
    static constexpr int kTitleY = 355;
    static constexpr int kCloseX = 282;
    static constexpr int kCloseY = 279;

    static UserBuyPopup* create(POPUP_TYPE type);
    // Builds the shop of the kind and shows it above whatever is open; `onClosed` (may be empty)
    // hears the cleared Result whenever the shop closes. Null when it could not be built.
    static UserBuyPopup* open(POPUP_TYPE type, std::function<void(Result)> onClosed = nullptr);
    ~UserBuyPopup() override;
    const char* typeName() const override { return "UserBuyPopup"; }

    virtual bool initWithParams(POPUP_TYPE type);
    void createBuyWand();
    void createBuyPuzzle();
    // A card's purchase went through: the shop closes.
    void onBuyCallback();

    POPUP_TYPE getPopupType() const { return popupType; }

private:
    template <class Slots>
    void createShop(const std::string& titleKey, int category, const Slots& slots);
    void addCloseButton();

    POPUP_TYPE popupType = POPUP_BUY_WAND;
    loom::RefPtr<PopupLink> link;
};
