// Frame cost of the scene graph without a renderer: visit into a DrawList and one
// mainLoop step, for a screen-like scene of 300 sprites (board digits, keys,
// labels, a running action on some of them).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/View.h"

namespace {

using namespace engine;

// Removes the bench's image folder at exit.
struct TempFolder {
    std::filesystem::path path;
    ~TempFolder() {
        // The error_code overload hands a failed removal back in ec, where it is dropped. The
        // throwing overload could end the program from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Images for the bench, written once into a temporary folder.
const std::filesystem::path& assetDir() {
    // The static is initialised by the lambda on the first call only, so later calls just return
    // the path. Its destructor deletes the folder at normal exit.
    static const TempFolder folder{[] {
        // The process id keeps two runs at the same time from sharing a folder, which the first to
        // exit would delete under the other.
        auto path = std::filesystem::temp_directory_path() / ("engine_frame_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        for (int i = 0; i < 10; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
            // Red runs from 0 to 180 in steps of 20, which fits a Uint8 and makes the ten pictures
            // differ.
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, static_cast<Uint8>(i * 20), 80, 160, 255));
            IMG_SavePNG(s, (path / ("num_" + std::to_string(i) + ".png")).c_str());
            SDL_FreeSurface(s);
        }
        FileUtils::getInstance().setSearchPaths({path.string() + "/"});
        return path;
    }()};
    return folder.path;
}

// Must run before buildScene: the assetDir call is made for its side effects, the pictures and the
// search path by which "num_3.png" is found.
void startDirector() {
    assetDir();
    Director* director = Director::getInstance();
    director->reset();
    View* view = View::create("bench");
    view->setDesignResolutionSize(480, 800, ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view);
}

Scene* buildScene(int sprites) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Sprite* background = Sprite::create();
    background->setTextureRect(Rect(0, 0, 480, 800));
    background->setPosition(240, 400);
    layer->addChild(background, 0);
    for (int i = 0; i < sprites; ++i) {
        Sprite* sprite = Sprite::create("num_" + std::to_string(i % 10) + ".png");
        // Nine columns 50 apart, rows 20 apart. Sprite 299 is in column 2 of row 33, at (120,
        // 760). From sprite 315 on, y reaches the design height of 800.
        sprite->setPosition(static_cast<float>(20 + (i % 9) * 50), static_cast<float>(100 + (i / 9) * 20));
        sprite->setScale(0.8f);
        // With 300 sprites this gives 12 running actions, on sprites 0, 25 and so on up to 275.
        if (i % 25 == 0) sprite->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
        // Neighbouring sprites get different depths, 0 to 3, so the order of adding is not the
        // depth order. The label's 5 is the highest.
        layer->addChild(sprite, i % 4);
    }
    Label* label = Label::createWithSystemFont("00:12:34", "Courier", 20);
    label->setPosition(240, 760);
    layer->addChild(label, 5);
    return scene;
}

// Undoes what a benchmark left in the shared engine objects, so the next one starts without its
// scene, callbacks, actions or listeners. The autorelease pool is emptied last, after the others
// have let go of their objects.
void cleanUp() {
    Director* director = Director::getInstance();
    director->reset();
    director->getScheduler()->unscheduleAll();
    director->getActionManager()->removeAllActions();
    director->getEventDispatcher()->removeAllEventListeners();
    AutoreleasePool::getInstance().clear();
}

// Building the scene is outside the timed loop. No mainLoop step runs in it, so the gap to
// BM_HeadlessFrame is the cost of that step.
void BM_VisitIntoDrawList(benchmark::State& state) {
    startDirector();
    Director::getInstance()->runWithScene(buildScene(static_cast<int>(state.range(0))));
    DrawList list;
    for (auto _ : state) {
        Director::getInstance()->drawScene(list);
        benchmark::DoNotOptimize(list.size());
    }
    cleanUp();
}
BENCHMARK(BM_VisitIntoDrawList)->Arg(300);

void BM_HeadlessFrame(benchmark::State& state) {
    startDirector();
    Director::getInstance()->runWithScene(buildScene(static_cast<int>(state.range(0))));
    DrawList list;
    for (auto _ : state) {
        // A fixed step, not measured time, moves the actions equally in each iteration: a
        // one-second turn takes about 60 of them.
        Director::getInstance()->mainLoop(1.0f / 60.0f);
        Director::getInstance()->drawScene(list);
        benchmark::DoNotOptimize(list.size());
    }
    cleanUp();
}
BENCHMARK(BM_HeadlessFrame)->Arg(300);

// Director set-up and the first scene built, entered and drawn once (images and
// fonts already cached after the first iteration, as for every later screen).
void BM_StartupWithFirstScene(benchmark::State& state) {
    for (auto _ : state) {
        startDirector();
        Director::getInstance()->runWithScene(buildScene(300));
        DrawList list;
        Director::getInstance()->mainLoop(1.0f / 60.0f);
        Director::getInstance()->drawScene(list);
        benchmark::DoNotOptimize(list.size());
        // Inside the timed loop, so tearing the scene down is part of the reported time.
        cleanUp();
    }
}
BENCHMARK(BM_StartupWithFirstScene)->Unit(benchmark::kMicrosecond);

// A paragraph of the terms text: system font, width 454, automatic height.
void BM_WrappedLabel(benchmark::State& state) {
    startDirector();
    std::string text;
    for (int i = 0; i < 12; ++i) text += "The player agrees that game records are stored on this device only. ";
    for (auto _ : state) {
        Label* label = Label::createWithSystemFont(text, "Arial", 20, Size(454, 0));
        benchmark::DoNotOptimize(label->getContentSize());
        // The label is never given a parent, so emptying the pool here keeps labels from piling up
        // over the iterations. This too is timed.
        AutoreleasePool::getInstance().clear();
    }
    cleanUp();
}
BENCHMARK(BM_WrappedLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
