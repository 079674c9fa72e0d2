/*
 * Shows a picture from the texture cache or downloads it, with one request serving the pictures
 * that wait for the same URL. The first picture to ask owns the request and is registered in a map
 * by URL; later ones link to it through sharedFrom and sharers. Success, final failure or
 * destruction of the owner has to settle those links, because they and the map hold plain
 * pointers. A failed try goes back through download until the retry limit is passed, and then the
 * default image is shown.
 */
#include "foundation/ProfileSprite.h"

#include <algorithm>

#include "core/UserInfo.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/HttpClient.h"
#include "engine/services/ImageDecoder.h"
#include "engine/services/TextureCache.h"
#include "foundation/AppActivityBridge.h"
#include "foundation/ImageManager.h"
#include "foundation/ProfilePhotoUrl.h"

int ProfileSprite::m_RetryLimit = 3;

namespace {

// Only the bytes decide: a picture shows when the transfer finished with a success code and the
// body decodes as an image, whatever else the response claims.
bool isPictureReply(const loom::HttpResponse& response, loom::DecodedImage& picture) {
    if (response.failed || !response.hasResponse) return false;
    if (response.status < 200 || response.status > 299) return false;
    picture = loom::ImageDecoder::decode(response.body);
    return picture.ok();
}

}  // namespace

ProfileSprite* ProfileSprite::create(const std::string& url, const std::string& defaultImage, int width,
                                     int height) {
    auto* sprite = new (std::nothrow) ProfileSprite();
    return loom::finishCreate(sprite, sprite && sprite->initWithParams(url, defaultImage, width, height));
}

ProfileSprite* ProfileSprite::create() {
    return loom::createAutoreleased<ProfileSprite>();
}

ProfileSprite::~ProfileSprite() {
    // Must come first: it unlinks this picture from the one it waits for, or passes its own
    // waiters on. dropRequest then clears what is left and spares the map entry if an heir has
    // taken it.
    leaveDownload();
    dropRequest();
    if (loom::Director* director = loom::Director::peekInstance())
        director->getEventDispatcher()->removeListenersForTarget(this, true);
}

bool ProfileSprite::initWithParams(const std::string& url, const std::string& image, int width, int height) {
    if (!init()) return false;
    setContentSize(float(width), float(height));
    photoUrl = url;
    photoWidth = width;
    photoHeight = height;
    defaultImage = image;

    // A cached picture ends the set-up here, with no connection check and no request.
    if (loom::Texture* cached = loom::TextureCache::getInstance()->getTextureForKey(photoUrl)) {
        setTexture(cached);
        setScale(fitScale(cached));
        return true;
    }
    if (loom::Texture* fallback = ImageManager::getTexture(defaultImage)) {
        setTexture(fallback);
        setScale(fitScale(fallback));
    }
    if (shouldDownload()) {
        // Stays hidden while the download runs, though the default texture is already set;
        // onDownloaded, endSharing or showDefaultImage makes it visible again.
        setVisible(false);
        downloadOrShare();
    }
    return true;
}

std::map<std::string, ProfileSprite*>& ProfileSprite::downloading() {
    static std::map<std::string, ProfileSprite*> inFlight;
    return inFlight;
}

loom::HttpRequest* ProfileSprite::getPhotoRequest() const {
    return sharedFrom ? sharedFrom->photoRequest.get() : photoRequest.get();
}

void ProfileSprite::downloadOrShare() {
    auto found = downloading().find(photoUrl);
    if (found == downloading().end() || found->second == this) {
        download();
        return;
    }
    // Both ends of the link are recorded, so whichever picture is destroyed first can undo it in
    // leaveDownload.
    sharedFrom = found->second;
    sharedFrom->sharers.push_back(this);
}

bool ProfileSprite::shouldDownload() const {
    if (photoUrl.empty() || ProfilePhotoUrl::isGuestUrl(photoUrl)) return false;
    // Asked last: it crosses into the Java activity.
    return !UserInfo::getInstance()->isGuest && checkInternetConnected();
}

float ProfileSprite::fitScale(const loom::Texture* texture) const {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return 1.0f;
    // The smaller ratio keeps the whole texture inside the box: a 200 by 50 texture in a 100 by
    // 100 box gives min(0.5, 2) = 0.5.
    return std::min(float(photoWidth) / float(texture->getPixelsWide()),
                    float(photoHeight) / float(texture->getPixelsHigh()));
}

void ProfileSprite::dropRequest() {
    auto found = downloading().find(photoUrl);
    // The entry is erased only if it is this picture's own, as another picture may have registered
    // under the same URL.
    if (found != downloading().end() && found->second == this) downloading().erase(found);
    if (!photoRequest) return;
    // Cancelling drops the completion for good, so it never reaches a picture that is gone.
    if (photoRequest->isInFlight()) photoRequest->cancel();
    photoRequest = nullptr;
}

void ProfileSprite::download() {
    // Ends any earlier request of this picture first, so it never has two running.
    dropRequest();
    loom::RefPtr<loom::HttpRequest> request = loom::HttpRequest::create();
    request->setUrl(photoUrl);
    request->setMethod(loom::HttpRequest::Method::Get);
    request->setTag(photoUrl + std::to_string(retryCount));
    // A plain pointer is safe here: the destructor cancels the request before this picture goes.
    request->setCompletion([this](const loom::HttpResponse& response) { onDownloaded(response); });
    photoRequest = request;
    downloading()[photoUrl] = this;
    loom::HttpClient::getInstance()->send(request.get());
}

void ProfileSprite::onDownloaded(const loom::HttpResponse& response) {
    loom::DecodedImage picture;
    if (!isPictureReply(response, picture)) {
        downloadFailed();
        return;
    }
    retryCount = 0;
    dropRequest();
    loom::TextureCache* cache = loom::TextureCache::getInstance();
    // Clears the key first, so that the newly decoded picture is the one stored under this URL,
    // also after reDownload.
    cache->removeTextureForKey(photoUrl);
    loom::Texture* texture = cache->addImage(picture, photoUrl);
    // The scale chosen when the picture was set up stays.
    if (texture) setTexture(texture);
    setVisible(true);
    endSharing(texture);
}

void ProfileSprite::endSharing(loom::Texture* downloaded) {
    // The list is taken out before the loop, so this picture no longer counts them as waiting
    // while they are updated.
    const std::vector<ProfileSprite*> waiting = std::move(sharers);
    sharers.clear();
    for (ProfileSprite* sharer : waiting) {
        sharer->sharedFrom = nullptr;
        sharer->retryCount = retryCount;
        if (downloaded) {
            sharer->setTexture(downloaded);
            sharer->setVisible(true);
        } else {
            sharer->showDefaultImage();
        }
    }
}

void ProfileSprite::leaveDownload() {
    if (sharedFrom) {
        std::vector<ProfileSprite*>& others = sharedFrom->sharers;
        others.erase(std::remove(others.begin(), others.end(), this), others.end());
        sharedFrom = nullptr;
        return;
    }
    if (sharers.empty()) return;
    // The download goes on for the pictures still waiting, under the first of them.
    ProfileSprite* heir = sharers.front();
    // With B, C and D waiting, B becomes the owner and C and D now wait for B.
    heir->sharers.assign(sharers.begin() + 1, sharers.end());
    sharers.clear();
    for (ProfileSprite* sharer : heir->sharers) sharer->sharedFrom = heir;
    heir->sharedFrom = nullptr;
    // The heir continues the count rather than getting a full set of tries.
    heir->retryCount = retryCount;
    // Cancels the old request and frees the URL's map entry before the heir registers itself and
    // sends its own request.
    dropRequest();
    heir->download();
}

void ProfileSprite::downloadFailed() {
    if (sharedFrom) {
        // Only the owner counts tries, so a waiting picture passes the failure on to it.
        sharedFrom->downloadFailed();
        return;
    }
    ++retryCount;
    dropRequest();
    // With the limit at 3, failures one to three each start another try and the fourth gives up,
    // which makes four tries in all.
    if (retryCount > m_RetryLimit) {
        showDefaultImage();
        endSharing(nullptr);
        return;
    }
    download();
}

void ProfileSprite::showDefaultImage() {
    // Without a default image the present texture stays, but the picture is still made visible.
    if (loom::Texture* fallback = ImageManager::getTexture(defaultImage)) setTexture(fallback);
    setVisible(true);
}

void ProfileSprite::reDownload() {
    if (sharedFrom) {
        sharedFrom->reDownload();
        return;
    }
    retryCount = 0;
    // Cancels a try still under way through dropRequest; pictures already waiting stay linked and
    // get the new result.
    download();
}

bool ProfileSprite::isDownloaded() const {
    // Looks only at the cache by URL, so it is also true when another picture fetched it.
    return loom::TextureCache::getInstance()->hasTexture(photoUrl);
}
