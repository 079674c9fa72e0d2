#include "GlTestSupport.h"
#include "core/GameConfig.h"
#include "core/PuzzleInfo.h"
#include "foundation/CommonUtil.h"
#include "foundation/ListScrollView.h"
#include "foundation/ListViewItem.h"
#include "jigsaw/JigsawGrid.h"
#include "jigsaw/PuzzlePiece.h"
#include "stage/BaseTutorial.h"
#include "stage/BoardItem.h"
#include "stage/PaintMode.h"

namespace {

using gltest::kBlack;
using gltest::kWhite;
using gltest::sameColour;
using loom::Rgba8;
using loom::Vec2;

// The colour of a pack picture's pixel (from its top-left), as decoded.
Rgba8 pixelOf(const std::string& path, int x, int y) {
    loom::Texture* texture = loom::TextureCache::getInstance()->addImage(path);
    return texture ? texture->pixelAt(x, y) : Rgba8(0, 0, 0, 0);
}

// Straight colour over black, as the screen shows it.
Rgba8 overBlack(const Rgba8& c) {
    return Rgba8(uint8_t(c.r * c.a / 255), uint8_t(c.g * c.a / 255), uint8_t(c.b * c.a / 255), 255);
}

// The game's pictures from the built pack on a phone-sized piece of screen.
class GameDrawingTest : public gltest::GlRenderTest {
protected:
    GameDrawingTest() {
        width = 320;
        height = 240;
    }
    void SetUp() override {
        gltest::GlRenderTest::SetUp();
        loom::FileUtils::getInstance()->setSearchPaths({GK_ASSETS_DIR});
        GameConfig::getInstance()->setContentSize(width, height);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) loom::Director::getInstance()->mainLoop(1.0 / 60);
    }
};

TEST_F(GameDrawingTest, AJigsawPieceIsOpaqueInsideItsMaskTransparentOutsideAndOutlined) {
    // A piece of a 5 x 5 jigsaw from inside the picture: a tab on top, a hole on the left.
    PuzzleInfo edges;
    edges.top = EDGE_OUT;
    edges.left = EDGE_IN;
    const JigsawGrid grid(25);
    const int index = 6;
    loom::RefPtr<PuzzlePiece> piece =
        PuzzlePiece::create(10, index, edges, grid.home640(index), grid.getPieceScale());
    ASSERT_TRUE(piece);
    loom::DecodedImage baked;
    ASSERT_TRUE(piece->getBake()->readPixels(baked));
    ASSERT_EQ(baked.width, 210);
    const gltest::Picture bakedPicture{baked};
    auto at = [&bakedPicture](int x, int yFromTop) { return bakedPicture.fromTop(x, yFromTop); };
    // The 128-pixel cell sits in the middle of the 210-pixel square, 41 pixels in.
    const Vec2 home = grid.home640(index);
    loom::Texture* picture = loom::TextureCache::getInstance()->addImage("images/puzzle/bg/10.jpg");
    ASSERT_NE(picture, nullptr);
    // Points clear of the picture's own edges, which lie on multiples of its blocks.
    const struct {
        int x, y;
        Vec2 inPicture;
    } inside[] = {
        {115, 115, home + Vec2(10, 10)}, {75, 85, home + Vec2(-30, -20)}, {150, 160, home + Vec2(45, 55)}};
    for (const auto& spot : inside) {
        SCOPED_TRACE(std::to_string(spot.x) + "," + std::to_string(spot.y));
        // The picture's own pixel at that point of the 640-point picture shows through the mask.
        const Rgba8 expected = picture->pixelAt(int(spot.inPicture.x), int(spot.inPicture.y));
        EXPECT_TRUE(sameColour(at(spot.x, spot.y), expected, 24));
    }
    EXPECT_EQ(at(105, 30).a, 255) << "the tab on top is part of the piece";
    EXPECT_EQ(at(55, 105).a, 0) << "the hole on the left is cut out";
    EXPECT_EQ(at(5, 5).a, 0) << "outside the shape nothing";
    EXPECT_EQ(at(200, 105).a, 0);
    // The flat right side has its outline on the cell's edge: dark and opaque.
    const Rgba8 edge = at(168, 140);
    EXPECT_EQ(edge.a, 255);
    EXPECT_LT(int(edge.r) + edge.g + edge.b, 400) << gltest::describe(edge);

    // Shown as the scene shows it, one flipped sprite.
    piece->setPosition(160, 120);
    scene->addChild(piece.get());
    gltest::Picture screen = frame();
    screen.keep("jigsaw-piece");
    EXPECT_TRUE(sameColour(screen.at(170, 110), picture->pixelAt(int(home.x) + 10, int(home.y) + 10), 24));
    EXPECT_TRUE(sameColour(screen.at(160, 120 + 75), overBlack(at(105, 30)), 24)) << "the tab is on top";
    EXPECT_TRUE(sameColour(screen.at(160 - 100, 120 + 100), kBlack));
}

TEST_F(GameDrawingTest, ABoardCellShowsPaintedMarkedOrNothing) {
    // Cells drawn at the 51 points their pictures are made for, looked at 15 points above their
    // centre: the pixel (25, 10) of a cell picture.
    GameConfig::m_CellSize = 51;
    const int theme = 1;
    const Rgba8 painted = pixelOf(CommonUtil::getEpisodeColored(theme), 25, 10);
    loom::RefPtr<loom::Sprite> blankPicture = CommonUtil::getEpisodeBlankColored(theme);
    ASSERT_TRUE(blankPicture);
    const Rgba8 marked = blankPicture->getTexture()->pixelAt(25, 10);
    const struct {
        const char* name;
        int mode;
        Rgba8 shown;
    } cases[] = {
        {"filled", PAINT_FILL, painted},
        {"marked", PAINT_MARK, overBlack(marked)},
        {"empty", PAINT_UNMARK, kBlack},
    };
    float x = 60;
    for (const auto& c : cases) {
        BoardItem* cell = BoardItem::create("1", "0", PuzzleInfo(), 0, theme);
        cell->setPosition(x, 120);
        scene->addChild(cell);
        if (c.mode != PAINT_UNMARK) cell->onUpdate(c.mode, false);
        x += 100;
    }
    // The cells pop up to full size.
    frames(30);
    gltest::Picture screen = frame();
    screen.keep("board-cells");
    x = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(sameColour(screen.at(int(x), 135), overBlack(c.shown), 24));
        x += 100;
    }
}

// One tutorial page with one hole, as the scripts build it.
class OneHolePage : public BaseTutorial {
public:
    static OneHolePage* create(const loom::Rect& hole) {
        auto* page = new (std::nothrow) OneHolePage();
        if (page && page->initWithParams(true)) {
            page->onTutorialUpdate();
            page->addBackGround({hole}, ARROW_NONE, {}, true);
        }
        return loom::finishCreate(page, page != nullptr);
    }
};

TEST_F(GameDrawingTest, TheTutorialShadeDarkensAllButItsHole) {
    scene->addChild(loom::ColorLayer::create(Rgba8(255, 255, 255, 255), float(width), float(height)), -1);
    // x 100..180, y 80..140 (y is the hole's top edge).
    OneHolePage* page = OneHolePage::create(loom::Rect(100, 140, 80, 60));
    scene->addChild(page);
    gltest::Picture screen = frame();
    screen.keep("tutorial-shade");
    const int shaded = 255 - BaseTutorial::kShadeAlpha;
    const auto level = static_cast<uint8_t>(shaded);
    const Rgba8 dark{level, level, level, 255};
    EXPECT_TRUE(sameColour(screen.at(140, 110), kWhite)) << "the control under the hole shows";
    EXPECT_TRUE(sameColour(screen.at(103, 83), kWhite));
    EXPECT_TRUE(sameColour(screen.at(177, 137), kWhite));
    EXPECT_TRUE(sameColour(screen.at(96, 110), dark));
    EXPECT_TRUE(sameColour(screen.at(140, 144), dark));
    EXPECT_TRUE(sameColour(screen.at(184, 110), dark));
    EXPECT_TRUE(sameColour(screen.at(140, 76), dark));
    EXPECT_TRUE(sameColour(screen.at(10, 10), dark));
}

// A list row of one colour filling its line.
class ColourRow : public ListViewItem {
public:
    static ColourRow* create(const Rgba8& colour, float width = 100, float height = 40) {
        auto* row = new (std::nothrow) ColourRow();
        if (row) row->addChild(loom::ColorLayer::create(colour, width, height));
        return loom::finishCreate(row, row != nullptr);
    }
};

TEST_F(GameDrawingTest, TheTutorialShadeDarkensAllButItsHoleOverAListThatClippedItsRowsAndPictures) {
    // As on the map and the stage card: a list clips its rows, a picture in a row is clipped to its
    // own shape, panels follow, and only then the tutorial shades the screen.
    scene->addChild(loom::ColorLayer::create(kWhite, float(width), float(height)), -1);
    // 200 x 80 at (20, 20): rows of 60 side by side, the fourth cut at x 220, the fifth out of sight.
    ListScrollView* list =
        ListScrollView::create(200, 80, 60, 5, loom::ScrollView::Direction::Horizontal, 1, 0);
    ASSERT_NE(list, nullptr);
    list->setPosition(20, 20);
    for (int tag = 1; tag <= 5; ++tag) {
        ColourRow* row = ColourRow::create(gltest::kRed, 60, 80);
        row->setTag(tag);
        row->setPosition(float(60 * (tag - 1)), 0);
        list->addChild(row);
    }
    // The second row's picture shows only inside a 20 x 20 square at its centre (list x 90, y 40).
    solid("photo-shape", 20, 20, kWhite);
    loom::Sprite* shape = loom::Sprite::create("photo-shape");
    shape->setPosition(30, 40);
    loom::ClippingNode* photo = loom::ClippingNode::create(shape);
    photo->setAlphaThreshold(0.05f);
    photo->addChild(loom::ColorLayer::create(gltest::kBlue, 60, 80));
    list->getChildByTag(2)->addChild(photo);
    scene->addChild(list);
    list->jumpToLeft();
    // A panel drawn after the list, beside it.
    loom::ColorLayer* panel = loom::ColorLayer::create(gltest::kGreen, 60, 60);
    panel->setPosition(250, 30);
    scene->addChild(panel);
    // x 100..180, y 140..200.
    scene->addChild(OneHolePage::create(loom::Rect(100, 200, 80, 60)));
    gltest::Picture screen = frame();
    screen.keep("tutorial-shade-over-a-list");
    const auto shaded = [](const Rgba8& c) {
        const auto dim = [](uint8_t v) {
            return static_cast<uint8_t>(v * (255 - BaseTutorial::kShadeAlpha) / 255);
        };
        return Rgba8(dim(c.r), dim(c.g), dim(c.b), 255);
    };
    EXPECT_TRUE(sameColour(screen.at(140, 170), kWhite)) << "the hole";
    EXPECT_TRUE(sameColour(screen.at(10, 220), shaded(kWhite))) << "outside the hole";
    EXPECT_TRUE(sameColour(screen.at(280, 170), shaded(kWhite)));
    EXPECT_TRUE(sameColour(screen.at(140, 130), shaded(kWhite))) << "just below the hole";
    EXPECT_TRUE(sameColour(screen.at(50, 60), shaded(gltest::kRed))) << "a row of the list";
    EXPECT_TRUE(sameColour(screen.at(110, 60), shaded(gltest::kBlue))) << "the picture inside its shape";
    EXPECT_TRUE(sameColour(screen.at(110, 80), shaded(gltest::kRed))) << "its row outside the shape";
    EXPECT_TRUE(sameColour(screen.at(215, 60), shaded(gltest::kRed))) << "the row that hangs out";
    EXPECT_TRUE(sameColour(screen.at(230, 60), shaded(kWhite))) << "cut at the list's edge";
    EXPECT_TRUE(sameColour(screen.at(280, 60), shaded(gltest::kGreen))) << "the panel after the list";
}

TEST_F(GameDrawingTest, AScrollingListClipsTheRowThatHangsOutOfIt) {
    // 100 x 60: the first row whole, the second cut in half.
    ListScrollView* list =
        ListScrollView::create(100, 60, 40, 5, loom::ScrollView::Direction::Vertical, 1, 0);
    ASSERT_NE(list, nullptr);
    list->setPosition(100, 100);
    for (int tag = 1; tag <= 5; ++tag) {
        ColourRow* row = ColourRow::create(tag % 2 ? Rgba8(255, 0, 0, 255) : Rgba8(0, 0, 255, 255));
        row->setTag(tag);
        row->setPosition(0, float(200 - 40 * tag));
        list->addChild(row);
    }
    scene->addChild(list);
    list->jumpToTop();
    gltest::Picture screen = frame();
    screen.keep("list");
    EXPECT_TRUE(sameColour(screen.at(150, 140), Rgba8(255, 0, 0, 255))) << "row 1";
    EXPECT_TRUE(sameColour(screen.at(150, 105), Rgba8(0, 0, 255, 255)))
        << "the half of row 2 inside the list";
    EXPECT_TRUE(sameColour(screen.at(150, 95), kBlack)) << "the half outside is cut away";
    EXPECT_TRUE(sameColour(screen.at(150, 165), kBlack)) << "nothing above the list";
}

}  // namespace
