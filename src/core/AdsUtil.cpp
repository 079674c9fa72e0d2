#include "core/AdsUtil.h"

#include <utility>

#include "core/AdEvent.h"
#include "core/TimerUtil.h"
#include "core/UserInfo.h"
#include "foundation/AppActivityBridge.h"

const char* const AdsUtil::kRewardedVideo = "rewarded_video";
const char* const AdsUtil::kStageInterstitial = "stage_interstitial";
const char* const AdsUtil::kBottomBanner = "bottom_banner";

AdsUtil* AdsUtil::s_Instance = nullptr;

AdsUtil* AdsUtil::getInstance() {
    if (!s_Instance) s_Instance = new AdsUtil();
    return s_Instance;
}

void AdsUtil::destroyInstance() {
    delete s_Instance;
    s_Instance = nullptr;
}

void AdsUtil::init() {
    // The activity keeps the callback for the whole process; it must not reach a service that
    // has gone.
    initAds([](const std::string& placement, int code, bool rewarded, bool extra) {
        if (s_Instance) s_Instance->onAdsCallback(placement, code, rewarded, extra);
    });
}

bool AdsUtil::isReady(const std::string& placement) {
    if (isAvailableAds(placement)) return true;
    cacheVideoAds(placement);
    return false;
}

void AdsUtil::showVideo(const std::string& placement, const VideoCallback& callback) {
    videoCallback = callback;
    playing = true;
    playVideoAds(placement);
}

bool AdsUtil::canPlayStageInterstitial() {
    if (!isReady(kStageInterstitial)) return false;
    if (UserInfo::getInstance()->totalPayment > kInterstitialPaymentLimit) return false;
    return TimerUtil::getInstance()->getTimerDiff(lastInterstitialTime) > kInterstitialSpacing;
}

void AdsUtil::showBanner(const std::string& /*placement*/) {
    showBannerAds();
}

void AdsUtil::hideBanner(const std::string& /*placement*/) {
    hideBannerAds();
}

void AdsUtil::onAdsCallback(const std::string& placement, int code, bool rewarded, bool /*extra*/) {
    switch (code) {
        case AD_SHOWN:
            playing = true;
            if (placement == kStageInterstitial) lastInterstitialTime = TimerUtil::getInstance()->getTimer();
            break;
        case AD_FINISHED:
            onAdFinished(rewarded);
            break;
        case AD_CLOSED:
            onAdClosed();
            break;
        case AD_STOPPED:
            playing = false;
            break;
        default:
            break;
    }
}

void AdsUtil::onAdFinished(bool rewarded) {
    // The callback is taken out before it runs: it may start the next video, whose callback must
    // survive, and it must not be destroyed while it is running.
    VideoCallback finished = std::move(videoCallback);
    onAdClosed();
    if (finished) finished(rewarded);
}

void AdsUtil::onAdClosed() {
    videoCallback = nullptr;
    playing = false;
}
