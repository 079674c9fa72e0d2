// What lists and buttons cost a screen: opening a list of a thousand rows (only those near the
// view are built), one scroll step across it, and a tap among a hundred buttons.
#include <benchmark/benchmark.h>

#include "core/TimerUtil.h"
#include "engine/Engine.h"
#include "foundation/ListScrollView.h"
#include "foundation/ListViewItem.h"
#include "foundation/SpriteButton.h"

namespace {

// A row whose build is a little work, as real rows make pictures and texts.
class BenchRow : public ListViewItem {
public:
    static BenchRow* create() { return loom::createAutoreleased<BenchRow>(); }
    void onInit() override {
        ListViewItem::onInit();
        for (int i = 0; i < 4; ++i) addChild(loom::Node::create());
    }
};

ListScrollView* makeList(int rows) {
    ListScrollView* list =
        ListScrollView::create(485, 600, 68, rows, ListScrollView::Direction::Vertical, 1, 0);
    for (int tag = 1; tag <= rows; ++tag) {
        BenchRow* row = BenchRow::create();
        row->setPosition(0, list->getInnerContainerSize().height - 68.0f * tag);
        list->addChild(row, 1, tag);
    }
    return list;
}

void BM_OpenThousandRowList(benchmark::State& state) {
    loom::Director::reset();
    loom::Scene* scene = loom::Scene::create();
    loom::Director::getInstance()->runWithScene(scene);
    for (auto _ : state) {
        ListScrollView* list = makeList(1000);
        scene->addChild(list);
        list->removeFromParent();
        loom::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    loom::Director::reset();
}
BENCHMARK(BM_OpenThousandRowList)->Unit(benchmark::kMicrosecond);

void BM_ScrollStepThousandRowList(benchmark::State& state) {
    loom::Director::reset();
    loom::Scene* scene = loom::Scene::create();
    loom::Director::getInstance()->runWithScene(scene);
    ListScrollView* list = makeList(1000);
    scene->addChild(list);
    float percent = 0;
    for (auto _ : state) {
        percent = percent >= 100 ? 0 : percent + 0.5f;
        list->jumpToPercentVertical(percent);
    }
    loom::Director::reset();
}
BENCHMARK(BM_ScrollStepThousandRowList)->Unit(benchmark::kMicrosecond);

void BM_TapAmongHundredButtons(benchmark::State& state) {
    loom::Director::reset();
    loom::Scene* scene = loom::Scene::create();
    loom::Director::getInstance()->runWithScene(scene);
    TimerUtil::getInstance()->initTimer();
    int clicks = 0;
    for (int i = 0; i < 100; ++i) {
        loom::Node* picture = loom::Node::create();
        picture->setContentSize(loom::Size2(50, 50));
        picture->setAnchorPoint(loom::Vec2(0.5f, 0.5f));
        SpriteButton* button = SpriteButton::create(picture, true, true, 0, true);
        button->setPosition(30.0f + 60 * (i % 10), 30.0f + 60 * (i / 10));
        button->onClick = [&clicks](loom::Ref*) { ++clicks; };
        scene->addChild(button);
    }
    loom::TouchInput* input = loom::Director::getInstance()->getTouchInput();
    for (auto _ : state) {
        // Past the click guard each time, so every tap is a click.
        loom::Director::getInstance()->mainLoop(0.25);
        input->tap(loom::Vec2(270, 270));
    }
    benchmark::DoNotOptimize(clicks);
    loom::Director::reset();
}
BENCHMARK(BM_TapAmongHundredButtons)->Unit(benchmark::kMicrosecond);

}  // namespace
