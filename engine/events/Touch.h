/*
 * Keeps a finger's id with its start, previous and current positions, so a handler can read the
 * last step from one object.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace loom {

// One finger, in design points (y up).
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // The old location is saved first: moving from (10,10) to (13,14) makes getDelta() give (3,4).
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    Touch() = default;
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

}  // namespace loom
