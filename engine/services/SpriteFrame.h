#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/services/Texture.h"

namespace loom {

// One picture of a sheet: a texture and the rectangle of it that the picture covers, in texture
// pixels measured from the top-left corner. Sprites show it; the sprite frame cache names it.
class SpriteFrame : public Ref {
public:
    // Null without a texture or with an empty rectangle.
    static SpriteFrame* create(Texture* texture, const Rect& rect);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }

private:
    SpriteFrame() = default;
    RefPtr<Texture> texture_;
    Rect rect_;
};

}  // namespace loom
