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
        setVisible(false);
        download();
    }
    return true;
}

bool ProfileSprite::shouldDownload() const {
    if (photoUrl.empty() || ProfilePhotoUrl::isGuestUrl(photoUrl)) return false;
    // Asked last: it crosses into the Java activity.
    return !UserInfo::getInstance()->isGuest && checkInternetConnected();
}

float ProfileSprite::fitScale(const loom::Texture* texture) const {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return 1.0f;
    return std::min(float(photoWidth) / float(texture->getPixelsWide()),
                    float(photoHeight) / float(texture->getPixelsHigh()));
}

void ProfileSprite::dropRequest() {
    if (!photoRequest) return;
    // Cancelling drops the completion for good, so it never reaches a picture that is gone.
    if (photoRequest->isInFlight()) photoRequest->cancel();
    photoRequest = nullptr;
}

void ProfileSprite::download() {
    dropRequest();
    loom::RefPtr<loom::HttpRequest> request = loom::HttpRequest::create();
    request->setUrl(photoUrl);
    request->setMethod(loom::HttpRequest::Method::Get);
    request->setTag(photoUrl + std::to_string(retryCount));
    // A plain pointer is safe here: the destructor cancels the request before this picture goes.
    request->setCompletion([this](const loom::HttpResponse& response) { onDownloaded(response); });
    photoRequest = request;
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
    cache->removeTextureForKey(photoUrl);
    loom::Texture* texture = cache->addImage(picture, photoUrl);
    // The scale chosen when the picture was set up stays.
    if (texture) setTexture(texture);
    setVisible(true);
}

void ProfileSprite::downloadFailed() {
    ++retryCount;
    dropRequest();
    if (retryCount > m_RetryLimit) {
        showDefaultImage();
        return;
    }
    download();
}

void ProfileSprite::showDefaultImage() {
    if (loom::Texture* fallback = ImageManager::getTexture(defaultImage)) setTexture(fallback);
    setVisible(true);
}

void ProfileSprite::reDownload() {
    retryCount = 0;
    download();
}

bool ProfileSprite::isDownloaded() const {
    return loom::TextureCache::getInstance()->hasTexture(photoUrl);
}
