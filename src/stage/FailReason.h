#pragma once

// Why a stage ended without being cleared; the failure card sends it to the server as
// "failedtype". A retry counts as a quit, though it shows no failure card.
enum FailReason {
    FAIL_OUT_OF_PAINT = 2,
    FAIL_QUIT = 3,
};
