#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

class SpriteButton;

// A portal at either end of the map's stage list, to the previous or the next episode. An
// enabled portal glows and loads its episode when tapped, with a bobbing arrow when that episode
// has not been opened yet; the portal past the last episode shows the coming-soon sign and takes
// no taps; a disabled portal is a plain picture. Made by EpisodeMain.
class EpisodePortal : public loom::Node {
public:
    static constexpr float kSide = 250;
    static constexpr const char* kGlowName = "portal_glow";
    static constexpr const char* kArrowName = "portal_arrow";
    static constexpr const char* kComingSoonName = "coming_soon";

    // Null when the node cannot be set up.
    static EpisodePortal* create(int episode, bool enabled, bool comingSoon);
    ~EpisodePortal() override;
    const char* typeName() const override { return "EpisodePortal"; }

    virtual bool initWithParams(int episode, bool enabled, bool comingSoon);
    void onPortalHandler();

    int episode = 0;
    // The portal's button; null on a disabled portal.
    loom::RefPtr<SpriteButton> button;

private:
    void addEnabledPortal(bool comingSoon);
    void addComingSoonSign();
    void addGlow();
    void addArrowWhenNew();
};
