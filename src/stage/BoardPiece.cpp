/*
 * Builds an icon with a count beside it and plays its whole life as one sequence: pop in, hold,
 * rise while fading out, then finish. The actions run on an inner node, so the piece itself keeps
 * the position its owner gives it. At the end the owner is told first and the piece is removed
 * after that.
 */
#include "stage/BoardPiece.h"

#include <algorithm>

#include "core/GameConfig.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/nodes/Sprite.h"
#include "foundation/ImageManager.h"
#include "foundation/SoundManager.h"
#include "foundation/TextBox.h"

namespace {

constexpr float kPopTime = 0.3f;
constexpr float kHoldTime = 0.2f;
constexpr float kRiseTime = 1.0f;

}  // namespace

BoardPiece* BoardPiece::create(int count) {
    BoardPiece* piece = new (std::nothrow) BoardPiece();
    return loom::finishCreate(piece, piece && piece->initWithParams(count));
}

bool BoardPiece::initWithParams(int count) {
    if (!Node::init()) return false;
    loom::Node* inner = loom::Node::create();
    // The fades act on the inner node alone; cascading carries its opacity to the icon and the
    // text.
    inner->setCascadeOpacityEnabled(true);
    if (loom::Sprite* icon = ImageManager::getSprite("images/common/icon/icon_piece.png"))
        inner->addChild(icon);
    if (TextBox* amount =
            TextBox::create(60, 80, "stage_txt_007", 72, TEXT_MIDDLE_LEFT, TEXT_OVERFLOW_SHRINK)) {
        amount->setText("+" + std::to_string(count));
        amount->setPosition(20, -20);
        inner->addChild(amount);
    }
    addChild(inner);

    // Scale and opacity start at zero because the first step grows and fades in from here.
    inner->setScale(0);
    inner->setOpacity(0);
    // Rises by one cell, but by at least 30 points on boards with small cells.
    const float rise = static_cast<float>(std::max(GameConfig::m_CellSize, 30));
    inner->runAction(
        loom::Sequence::create(loom::Spawn::create(loom::easeBackOut(loom::ScaleTo::create(kPopTime, 1)),
                                                   loom::FadeIn::create(kPopTime)),
                               loom::Delay::create(kHoldTime),
                               loom::Spawn::create(loom::MoveTo::create(kRiseTime, loom::Vec2(0, rise)),
                                                   loom::FadeOut::create(kRiseTime)),
                               loom::Call::create([this] { finish(); })));
    SoundManager::getInstance()->playSound("sound/game/piece_earn.mp3", false);
    return true;
}

void BoardPiece::finish() {
    // The callback or the removal may release the last other reference, so this one keeps the
    // object alive until the function returns.
    loom::RefPtr<BoardPiece> keepAlive(this);
    if (onComplete) onComplete();
    removeFromParent();
}
