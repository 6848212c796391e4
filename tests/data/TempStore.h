#pragma once
// A fresh writable directory per test and helpers to look at its record files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "data/hDataManager.h"
#include "engine/FileUtils.h"

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "data_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern + "/";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string path(const std::string& name) const { return dir_ + name; }
    std::string recordPath(int kind) const { return path("save_" + std::to_string(kind) + ".plist"); }

    std::optional<std::string> readRecord(int kind) const {
        std::ifstream in(recordPath(kind), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void writeRecord(int kind, const std::string& text) const {
        std::ofstream(recordPath(kind), std::ios::binary | std::ios::trunc) << text;
    }
    std::set<std::string> fileNames() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.insert(entry.path().filename().string());
        return names;
    }

    // A store bound to the directory, loaded like at start-up.
    std::unique_ptr<hDataManager> loadStore() const {
        auto store = std::make_unique<hDataManager>(dir_);
        store->AllDataLoad();
        return store;
    }

    std::string dir_;
};
