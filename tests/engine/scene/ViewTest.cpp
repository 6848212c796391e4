// Fitting the design resolution into the frame, and frame pixels to design points.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Ref.h"
#include "engine/View.h"

namespace engine {
namespace {

// One fit to check: the policy and the frame size go in, the other values are what the view must
// report afterwards. The design size is among the results because the fixed-width and fixed-height
// policies change it.
struct FitCase {
    const char* name;
    ResolutionPolicy policy;
    Size frame;
    Size design;  // after fitting
    float scaleX, scaleY;
    Rect viewport;
};

// Views made here are autoreleased and no frame drains the pool: drain it
// after each test so nothing outlives the test.
class ViewTest : public testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

// The frame is 2.25 times the design width and 2.4 times its height. Exact fit uses both factors;
// show all takes the smaller, so 800 * 2.25 = 1800 leaves bars of 60; no border takes the larger,
// so 480 * 2.4 = 1152 overhangs by 36 on each side. The fixed policies keep one side and derive
// the other: 2000 / 2 = 1000 and 1000 / 2 = 500.
TEST_F(ViewTest, PoliciesFitTheDesignArea) {
    const FitCase cases[] = {
        {"exact fit", ResolutionPolicy::EXACT_FIT, {1080, 1920}, {480, 800}, 2.25f, 2.4f, {0, 0, 1080, 1920}},
        {"show all", ResolutionPolicy::SHOW_ALL, {1080, 1920}, {480, 800}, 2.25f, 2.25f, {0, 60, 1080, 1800}},
        {"no border", ResolutionPolicy::NO_BORDER, {1080, 1920}, {480, 800}, 2.4f, 2.4f, {-36, 0, 1152, 1920}},
        {"fixed width", ResolutionPolicy::FIXED_WIDTH, {960, 2000}, {480, 1000}, 2, 2, {0, 0, 960, 2000}},
        {"fixed height", ResolutionPolicy::FIXED_HEIGHT, {1000, 1600}, {500, 800}, 2, 2, {0, 0, 1000, 1600}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<View> view(View::create("sudoku"));
        view->setFrameSize(c.frame.width, c.frame.height);
        view->setDesignResolutionSize(480, 800, c.policy);
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        EXPECT_EQ(view->getDesignResolutionSize(), c.design);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY);
        const Rect& viewport = view->getViewportRect();
        EXPECT_NEAR(viewport.origin.x, c.viewport.origin.x, 1e-3f);
        EXPECT_NEAR(viewport.origin.y, c.viewport.origin.y, 1e-3f);
        EXPECT_NEAR(viewport.size.width, c.viewport.size.width, 1e-3f);
        EXPECT_NEAR(viewport.size.height, c.viewport.size.height, 1e-3f);
    }
}

TEST_F(ViewTest, FramePixelsTopLeftBecomeDesignPointsBottomLeft) {
    RefPtr<View> view(View::create("sudoku"));
    view->setFrameSize(960, 1600);
    // Two frame pixels make one design point and the y axis flips: pixel 480,400 becomes 480 / 2 =
    // 240 and 800 - 400 / 2 = 600.
    view->setDesignResolutionSize(480, 800, ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(view->getViewName(), "sudoku");
    EXPECT_EQ(view->convertFramePixelToDesign({0, 0}), Vec2(0, 800));
    EXPECT_EQ(view->convertFramePixelToDesign({960, 1600}), Vec2(480, 0));
    EXPECT_EQ(view->convertFramePixelToDesign({480, 400}), Vec2(240, 600));
    EXPECT_EQ(view->convertDesignToFramePixel({240, 600}), Vec2(480, 400));
}

TEST_F(ViewTest, NewFrameSizeRefitsAndUnknownPolicyKeepsTheFit) {
    RefPtr<View> view(View::create("sudoku"));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::UNKNOWN);
    view->setDesignResolutionSize(480, 800, ResolutionPolicy::EXACT_FIT);
    // The view remembers the design size and policy, so a new frame alone refits it: 720 / 480 =
    // 1.5 and 1280 / 800 = 1.6.
    view->setFrameSize(720, 1280);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1.6f);
    view->setDesignResolutionSize(100, 100, ResolutionPolicy::UNKNOWN);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(480, 800));
    // One zero side is enough for the whole size to be refused; the height of 100 is not taken
    // either.
    view->setFrameSize(0, 100);  // ignored
    EXPECT_EQ(view->getFrameSize(), Size(720, 1280));
}

// The smallest concrete application: it fills in the overrides needed to create one and asks for a
// 24-bit depth buffer, whose value is read back through the static getter.
class TestApplication : public Application {
public:
    void initGLContextAttrs() override { setGLContextAttrs({8, 8, 8, 8, 24, 8, 0}); }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(ApplicationTest, InstanceIsTheLiveApplication) {
    // This holds only while no other application object is alive in the process.
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        TestApplication app;
        EXPECT_EQ(Application::getInstance(), &app);
        app.initGLContextAttrs();
        EXPECT_EQ(Application::getGLContextAttrs().depthBits, 24);
        EXPECT_EQ(Application::getGLContextAttrs().stencilBits, 8);
        EXPECT_EQ(Application::getGLContextAttrs().multisamplingCount, 0);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
    // Replacing the owner: the new one is created, then the old one destroyed.
    auto first = std::make_unique<TestApplication>();
    auto second = std::make_unique<TestApplication>();
    // The old object's destructor must clear the instance only if it still points to itself;
    // otherwise it would wipe out the second application's registration.
    first.reset();
    EXPECT_EQ(Application::getInstance(), second.get());
}

}  // namespace
}  // namespace engine
