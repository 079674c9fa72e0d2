#pragma once

#include <rapidjson/document.h>

#include <vector>

#include "engine/core/Node.h"
#include "map/RankListInfo.h"

class ButtonGroup;
class ListScrollView;
class SelectButton;

// The drawer's rankings page: World / Friends tabs choose the scope, Stage / Jigsaw tabs the
// board; each new choice asks the server for that ranking and shows its first three entries on a
// podium and the rest as rows. NavigatePanel creates it anew each time its ranking tab opens.
class RankContent : public loom::Node {
public:
    static RankContent* create();
    ~RankContent() override;
    const char* typeName() const override { return "RankContent"; }
    bool init() override;
    void onEnter() override;

    // Scope tab callback (RankType); a new scope always starts on the Stage board.
    void onChangeTab(int scope);
    // Board tab callback (RankCategory); the board already shown asks nothing.
    void onUpdateRankList(int board);
    // The answer to the latest request.
    void onRequestCompleted(bool ok, const rapidjson::Document& reply);
    void createStageRank();
    void createJigsawRank();

    // The list now shown, if any.
    ListScrollView* getList() const;

    loom::RefPtr<loom::Node> listNode;
    loom::RefPtr<ButtonGroup> typeGroup;
    int rankType = -1;
    int category = -1;
    loom::RefPtr<ButtonGroup> categoryGroup;
    std::vector<RankListInfo> rows;

private:
    RankContent() = default;

    void buildPage();
    void sendRankingRequest();
    void onReply(int serial, bool ok, const rapidjson::Document& reply);
    void createRank(int board, int placeholderAmount);
    static SelectButton* createScopeTab(const char* key);
    static SelectButton* createBoardTab(const char* icon, const char* key);

    // Counts the requests sent; only the answer to the last one is shown.
    int requestSerial = 0;
    bool built = false;
};
