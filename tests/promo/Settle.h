#pragma once
// For the tests that drive the manager without the runner's frame loop.
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Scheduler.h"
#include "promo/MoreManager.h"

namespace promo_test {

// Delivers every download, those the deliveries start included, and runs the
// engine's frames (1/60 s each) the manager's picture check takes, until
// nothing is left of either; the frames it ran.
inline int settleDownloadsAndChecks() {
    auto& client = engine::HttpClient::getInstance();
    int frames = 0;
    for (;;) {
        if (client.pendingCount() > 0) {
            client.waitIdle();
            client.dispatchFinished();
        } else if (MoreManager::getInstance()->isCheckingPictures()) {
            engine::Director::getInstance()->getScheduler()->update(1.0f / 60.0f);
            ++frames;
        } else {
            return frames;
        }
    }
}

}  // namespace promo_test
