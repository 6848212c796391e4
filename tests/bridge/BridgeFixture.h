#pragma once
// A fresh bridge for each test: its fields back at their initial values, the
// save store in a temporary directory, and every outgoing host call recorded
// through a registry that answers only the bridge class's real signatures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/SudokuNetwork.h"
#include "data/hDataManager.h"
#include "engine/FileUtils.h"
#include "engine/HostCalls.h"
#include "engine/Ref.h"
#include "support/TempDir.h"

class BridgeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        directory_ = std::make_unique<testsupport::TempDir>("bridge-test");
        engine::FileUtils::getInstance().setWritablePath(directory_->path());
        hDataManager::ResetForTests();

        auto registry = std::make_shared<engine::HostRegistry>();
        for (const auto& [method, signature] : kHostMethods) {
            registry->onVoid(SudokuNetwork::kHostClass, method, signature,
                             [this, method = method, signature = signature](const std::vector<engine::HostArg>& args) {
                                 calls_.push_back(engine::formatHostCall(
                                     engine::HostCall{SudokuNetwork::kHostClass, method, signature, args}));
                             });
        }
        engine::setHostCallService(registry);
        resetNetwork();
    }

    void TearDown() override {
        resetNetwork();
        engine::setHostCallService(nullptr);
        engine::AutoreleasePool::getInstance().clear();
        hDataManager::ResetForTests();
        engine::FileUtils::getInstance().setWritablePath("");
        directory_.reset();
    }

    static SudokuNetwork& network() { return *SudokuNetwork::ShardeInstance(); }

    // A new bridge for each test: every field at its initial value.
    static void resetNetwork() { SudokuNetwork::ResetForTests(); }

    // "type:value1:value2" for each record, oldest first.
    static std::vector<std::string> records(const MessageQueue& queue) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const MessageStack* record = queue.at(i);
            out.push_back(std::to_string(record->m_iType) + ":" + std::to_string(record->m_iValue1) + ":" +
                          std::to_string(record->m_iValue2));
        }
        return out;
    }

    static constexpr std::pair<const char*, const char*> kHostMethods[] = {
        {"doJniMessage", "(III)V"},
        {"doJniMessage", "(ILjava/lang/String;)V"},
        {"doMoreGamesUrl", "(IILjava/lang/String;)V"},
        {"doAnalyticFile", "(Ljava/lang/String;)V"},
        {"doToastNotice", "(ILjava/lang/String;)V"},
        {"plusBtn_visible", "(ZZ)V"},
    };

    std::unique_ptr<testsupport::TempDir> directory_;
    std::vector<std::string> calls_;
};
