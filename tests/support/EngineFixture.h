#pragma once
// The screen fixture: a fresh engine for each test, with a temporary
// writable directory (and asset folder) of its own, a fresh save store, a
// 480 x 800 view with the design resolution, and the audio engine's and host
// calls' lines captured. For suites that link the game's libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/hDataManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostCalls.h"
#include "engine/SettingsStore.h"
#include "engine/View.h"
#include "support/Files.h"
#include "support/TempDir.h"

class EngineFixture : public testing::Test {
protected:
    void SetUp() override {
        root_ = std::make_unique<testsupport::TempDir>("sudoku-screen");
        std::filesystem::create_directories(dataDir());
        std::filesystem::create_directories(assetDir());
        auto& files = engine::FileUtils::getInstance();
        files.setWritablePath(dataDir().string());
        files.setSearchPaths({assetDir().string()});
        engine::SettingsStore::getInstance().reload();
        hDataManager::ResetForTests();

        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::View* view = engine::View::create("test");
        director->setOpenGLView(view);
        view->setDesignResolutionSize(480.0f, 800.0f, engine::ResolutionPolicy::EXACT_FIT);

        // The audio engine lives for the whole process: start each test silent.
        engine::AudioEngine::getInstance().setObserver(nullptr);
        engine::AudioEngine::getInstance().stopMusic();
        engine::AudioEngine::getInstance().setMusicVolume(1.0f);
        engine::AudioEngine::getInstance().setObserver([this](const std::string& line) { audio_.push_back(line); });
        engine::setHostCallService(std::make_shared<engine::HostRegistry>());
        engine::setHostCallObserver(
            [this](const engine::HostCall& call) { host_.push_back(engine::formatHostCall(call)); });
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::AudioEngine::getInstance().setObserver(nullptr);
        engine::setHostCallObserver(nullptr);
        hDataManager::ResetForTests();
        root_.reset();
    }

    std::filesystem::path dataDir() const { return root_->dir() / "data"; }
    std::filesystem::path assetDir() const { return root_->dir() / "assets"; }

    void writeAsset(const std::string& relative, const std::string& content) {
        testsupport::writeBytes(assetDir() / relative, content);
    }

    // Runs n engine frames of 1/60 s.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }

    std::vector<std::string> audio_;
    std::vector<std::string> host_;

private:
    std::unique_ptr<testsupport::TempDir> root_;
};
