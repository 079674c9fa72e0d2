#pragma once

// How a popup opens and closes. Any value other than drop or rise stays in place.
enum TweenType {
    TWEEN_NONE = 0,
    TWEEN_DROP = 1,
    TWEEN_RISE = 2,
};
