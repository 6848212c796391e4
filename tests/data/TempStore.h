/*
 * SetUp asks the virtual makeTempDir for the directory and copies its path into dir_, which the
 * path helpers, the record helpers and loadStore all build on. A derived fixture picks another
 * place by overriding makeTempDir; if it overrides TearDown as well, it must still call the one
 * here to release the directory.
 */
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
#include "support/Files.h"
#include "support/TempDir.h"

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = makeTempDir();
        dir_ = temp_->path();
    }
    void TearDown() override { temp_.reset(); }

    virtual std::unique_ptr<testsupport::TempDir> makeTempDir() const {
        return std::make_unique<testsupport::TempDir>("data_test");
    }

    // No separator is added between the two parts, so "readonly/" yields dir_ followed directly by
    // "readonly/".
    std::string path(const std::string& name) const { return dir_ + name; }
    std::string recordPath(int kind) const { return path("save_" + std::to_string(kind) + ".plist"); }

    std::optional<std::string> readRecord(int kind) const { return testsupport::readFile(recordPath(kind)); }
    void writeRecord(int kind, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the caller reads the file.
        std::ofstream(recordPath(kind), std::ios::binary | std::ios::trunc) << text;
    }
    std::set<std::string> fileNames() const { return testsupport::fileNames(dir_); }

    // A store bound to the directory, loaded like at start-up.
    std::unique_ptr<hDataManager> loadStore() const {
        auto store = std::make_unique<hDataManager>(dir_);
        store->AllDataLoad();
        return store;
    }

    std::string dir_;

private:
    std::unique_ptr<testsupport::TempDir> temp_;
};
