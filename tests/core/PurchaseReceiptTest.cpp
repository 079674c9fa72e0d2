/*
 * Checks the three forms a PurchaseReceipt takes: the stored text that joins its five fields with
 * double bars, the JSON it is read from, and the identity that tells purchases apart. Reading
 * either form fills a receipt through an out parameter and returns whether the text was readable.
 * Stored text must survive a round trip unchanged, while the identity must not contain the token
 * or the signature.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/PurchaseReceipt.h"

namespace {

PurchaseReceipt sampleReceipt() {
    PurchaseReceipt receipt;
    receipt.orderId = "GPA.3312-0042";
    receipt.payload = "cGF5bG9hZA==";
    receipt.signature = "c2lnbmF0dXJl+/";
    receipt.token = "dG9rZW4";
    receipt.productId = "59c8dbd64f9e5";
    return receipt;
}

TEST(PurchaseReceiptTest, TheStoredFormJoinsTheFiveTextsInOrder) {
    EXPECT_EQ(sampleReceipt().toStored(),
              "GPA.3312-0042||cGF5bG9hZA==||c2lnbmF0dXJl+/||dG9rZW4||59c8dbd64f9e5");
    // Five empty fields still need four separators of two bars, which makes eight bars.
    EXPECT_EQ(PurchaseReceipt().toStored(), "||||||||");
}

TEST(PurchaseReceiptTest, AStoredReceiptReadsBackOnlyWhenItHasFiveParts) {
    struct Case {
        const char* stored;
        bool readable;
        const char* orderId;
        const char* productId;
    };
    // The number of parts decides, not their content: "GPA.1||p||s||t||" has an empty fifth part
    // and is readable, while the same text without the last separator has four and is not. Single
    // bars do not separate.
    const Case cases[] = {
        {"GPA.1||p||s||t||59c8dbd64f9e5", true, "GPA.1", "59c8dbd64f9e5"},
        {"||||||||", true, "", ""},
        {"GPA.1||p||s||t||", true, "GPA.1", ""},
        {"", false, "", ""},
        {"GPA.1||p||s||t", false, "", ""},
        {"GPA.1||p||s||t||x||y", false, "", ""},
        {"GPA.1|p|s|t|x", false, "", ""},
        {"garbage", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PurchaseReceipt receipt;
        ASSERT_EQ(PurchaseReceipt::fromStored(c.stored, &receipt), c.readable);
        // An unreadable text has no fields to compare, and writing the receipt back could not give
        // the same text.
        if (!c.readable) continue;
        EXPECT_EQ(receipt.orderId, c.orderId);
        EXPECT_EQ(receipt.productId, c.productId);
        EXPECT_EQ(receipt.toStored(), c.stored);
    }
}

TEST(PurchaseReceiptTest, StoreJsonGivesTheFiveTextsWhenItIsAnObject) {
    struct Case {
        const char* json;
        bool readable;
        const char* orderId;
        const char* token;
    };
    // A field that is absent or not text reads as empty without making the object unreadable, so
    // {"orderid":17} gives an empty order id. Arrays, bare strings and cut-off JSON are refused.
    const Case cases[] = {
        {R"({"orderid":"GPA.7","payload":"p","signature":"s","token":"t","productid":"59c8dbd64f9e5"})", true,
         "GPA.7", "t"},
        {R"({"orderid":"GPA.7"})", true, "GPA.7", ""},
        {R"({"orderid":17,"token":["t"]})", true, "", ""},
        {R"({})", true, "", ""},
        {R"([{"orderid":"GPA.7"}])", false, "", ""},
        {R"("GPA.7")", false, "", ""},
        {"", false, "", ""},
        {"{\"orderid\":", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        PurchaseReceipt receipt;
        ASSERT_EQ(PurchaseReceipt::fromStoreJson(c.json, &receipt), c.readable);
        // These also run for refused input, where the receipt must still have its empty fields.
        EXPECT_EQ(receipt.orderId, c.orderId);
        EXPECT_EQ(receipt.token, c.token);
    }
}

TEST(PurchaseReceiptTest, IdentityTellsPurchasesApartWithoutTheProof) {
    const PurchaseReceipt first = sampleReceipt();
    PurchaseReceipt repeated = sampleReceipt();
    PurchaseReceipt other = sampleReceipt();
    other.orderId = "GPA.3312-0043";
    EXPECT_EQ(first.identity(), repeated.identity());
    EXPECT_NE(first.identity(), other.identity());
    EXPECT_EQ(first.identity().find(first.token), std::string::npos);
    EXPECT_EQ(first.identity().find(first.signature), std::string::npos);

    // Without an order id the whole receipt decides.
    PurchaseReceipt noOrder = sampleReceipt();
    noOrder.orderId.clear();
    PurchaseReceipt noOrderOtherToken = noOrder;
    noOrderOtherToken.token = "b3RoZXI";
    // A copy gives the same identity, so it depends on the field values and not on the object.
    EXPECT_EQ(noOrder.identity(), PurchaseReceipt(noOrder).identity());
    EXPECT_NE(noOrder.identity(), noOrderOtherToken.identity());
    EXPECT_EQ(noOrder.identity().find(noOrder.token), std::string::npos);
}

}  // namespace
