#pragma once

#include <functional>
#include <string>

// The game's side of the activity's ads: rewarded videos for the shops and offers, the
// interstitial after a cleared stage, and the bottom banner. One instance, created on first use;
// the application object calls init at launch, the stage scene, the shops and the offers the rest.
class AdsUtil {
public:
    using VideoCallback = std::function<void(bool rewarded)>;

    static const char* const kRewardedVideo;
    static const char* const kStageInterstitial;
    static const char* const kBottomBanner;
    // Interstitials are kept at least this many hundredths of a second apart.
    static constexpr int kInterstitialSpacing = 60;
    // Players who paid more than this often see no interstitial.
    static constexpr int kInterstitialPaymentLimit = 5;

    static AdsUtil* getInstance();
    // Drops the one instance; an ads callback that arrives afterwards is dropped (tests).
    static void destroyInstance();
    virtual ~AdsUtil() = default;

    // Hands the ads callback to the activity and starts its ads service.
    virtual void init();

    // True when the activity has an ad of the placement loaded; otherwise it is asked to load one.
    bool isReady(const std::string& placement);
    // Plays the placement's ad. The callback hears whether a rewarded video earned its reward; a
    // later showVideo replaces a callback still waiting, and an ad that closes early or fails
    // never calls it.
    void showVideo(const std::string& placement, const VideoCallback& callback);
    bool canPlayStageInterstitial();
    void showBanner(const std::string& placement);
    void hideBanner(const std::string& placement);
    bool isPlaying() const { return playing; }

    // The activity's report on an ad (AdEvent codes); the last flag is not used.
    void onAdsCallback(const std::string& placement, int code, bool rewarded, bool extra);

    // The game clock's fine timer when the last stage interstitial went on screen.
    int lastInterstitialTime = 0;

private:
    AdsUtil() = default;
    void onAdFinished(bool rewarded);
    void onAdClosed();

    bool playing = false;
    VideoCallback videoCallback;

    static AdsUtil* s_Instance;
};
