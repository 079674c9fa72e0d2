#pragma once

#include <string>
#include <vector>

namespace gk {

// One thing the game asked the stand-in activity to do: the Java method and the texts it got.
struct ActivityCallRecord {
    std::string method;
    std::vector<std::string> texts;
};

// The desktop host's and the tests' handle on the stand-in activity: the frame pump that delivers
// the queued callbacks, the network switch, device facts, scripted outcomes and the call record.
// Each call crosses into Java; without a VM they do nothing and answer 0, false or empty.
class StandInActivity {
public:
    // Purchase events, as the store reports them.
    enum PurchaseEvent { Failed = 0, Done = 1, Prices = 2, Error = 3, Restored = 4, Cancelled = 5 };

    // Delivers the due outcomes on the calling thread (the frame loop's); returns how many.
    static int pump();
    static void reset();

    static void setNetworkConnected(bool connected);
    static void setFact(const std::string& key, const std::string& value);
    static void useFactsFile(const std::string& path);
    static void setDeliveryDelay(int pumps);
    static int pendingCount();
    static int droppedCount();

    static void scriptPurchase(int code, const std::string& json);
    static void scriptRestore(int code, const std::string& json);
    static void setPrice(const std::string& productId, const std::string& price);

    static void setAdReady(const std::string& placement, bool ready);
    // "rewarded", "unrewarded", "closed" or "failed"; false for anything else.
    static bool scriptAd(const std::string& ending);
    static void setBannerLoaded(bool loaded);
    static bool isBannerShown();

    static void scriptSocialSignIn(int status, const std::string& userId, const std::string& token,
                                   const std::string& email);
    static void scriptGameSignIn(bool signedIn);

    // Makes an activity method throw until turned off again.
    static void setMethodFailing(const std::string& method, bool failing);

    static std::vector<ActivityCallRecord> records();
    static void clearRecords();
};

}  // namespace gk
