#pragma once

// How a purchase is paid; sent to the server as "usecoin".
enum PaymentMethod {
    PAY_STORE = 0,  // money, through the platform's store
    PAY_GOLD = 1,
    PAY_PIECES = 2,  // jigsaw pieces
};
