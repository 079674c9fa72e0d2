#pragma once

// The size of a social-network profile picture.
enum PhotoType {
    PHOTO_LARGE = 0,
    PHOTO_NORMAL = 1,
    PHOTO_SMALL = 2,
    PHOTO_SQUARE = 3,
};
