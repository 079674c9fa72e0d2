#pragma once

// The code of a store callback.
enum PurchaseEvent {
    PURCHASE_FAILED = 0,
    PURCHASE_DONE = 1,    // data: the receipt object
    PURCHASE_PRICES = 2,  // data: an array of {"productid", "price"}
    PURCHASE_ERROR = 3,
    PURCHASE_RESTORED = 4,  // data: the receipt object of an earlier purchase
    PURCHASE_CANCELLED = 5,
};
