#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/services/HttpRequest.h"

// A friend's or ranked player's profile picture in a box: the default picture at once, replaced
// by the picture downloaded from its URL (at most four tries). Downloaded pictures stay in the
// texture cache under their URL, so each is downloaded once per run; pictures of one URL set up
// while its download is under way wait for that download rather than starting their own. Used by
// the friend and ranking rows, the inbox and the stage cards.
class ProfileSprite : public loom::Sprite {
public:
    // Retries after the first try.
    static int m_RetryLimit;
    static void setRetryLimit(int limit) { m_RetryLimit = limit; }

    static ProfileSprite* create(const std::string& url, const std::string& defaultImage, int width,
                                 int height);
    // An empty picture, set up later with initWithParams.
    static ProfileSprite* create();
    ~ProfileSprite() override;

    // Shows the cached picture of the URL, else the default picture; starts the download when the
    // URL is no guest's, the player is signed in with the social network and there is a connection.
    virtual bool initWithParams(const std::string& url, const std::string& defaultImage, int width,
                                int height);
    const char* typeName() const override { return "ProfileSprite"; }

    // Starts over with a full set of tries.
    void reDownload();
    // One failed try: the next one, or the default picture after the last.
    void downloadFailed();
    bool isDownloaded() const;

    const std::string& getPhotoUrl() const { return photoUrl; }
    int getRetryCount() const { return retryCount; }
    // The request in flight, or null; a picture sharing another's download gives that one's.
    loom::HttpRequest* getPhotoRequest() const;

protected:
    bool shouldDownload() const;
    // Joins the download of the same URL in flight, or starts one.
    void downloadOrShare();
    void download();
    void onDownloaded(const loom::HttpResponse& response);
    // The download ended: every picture sharing it shows the picture, or the default one.
    void endSharing(loom::Texture* downloaded);
    // Leaves the download it shares, or hands its own to the first picture sharing it.
    void leaveDownload();
    // Cancels the request in flight, if any, so its completion never runs.
    void dropRequest();
    void showDefaultImage();
    // Scale that fits a texture into the box.
    float fitScale(const loom::Texture* texture) const;

    int photoWidth = 0;
    int photoHeight = 0;
    std::string photoUrl;
    loom::RefPtr<loom::HttpRequest> photoRequest;
    int retryCount = 0;
    std::string defaultImage;
    // The picture whose download this one waits for, and the pictures waiting for this one's.
    ProfileSprite* sharedFrom = nullptr;
    std::vector<ProfileSprite*> sharers;

private:
    // The picture whose request is in flight, by URL. Pictures leave it before they go.
    static std::map<std::string, ProfileSprite*>& downloading();
};
