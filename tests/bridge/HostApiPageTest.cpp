// desktop/HOST_API.md, the page for host-app developers, against what the
// game really uses: its tables of messages, request values and host methods
// must be data/HostMessage.h's, its entry points the ones the built library
// exports, and its versus opcodes the ones the bridge decodes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/VersusMessage.h"
#include "data/HostMessage.h"

namespace fs = std::filesystem;

namespace {

using Row = std::vector<std::string>;

// Binary mode keeps every byte as it is, which matters because the built library is read with this
// too. A file that cannot be opened gives an empty string, and callers treat that as missing.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Without this return a cell of blanks alone would reach substr(npos), which throws.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A cell as a name: the text inside its one pair of backticks, if it has one.
std::string plain(const std::string& cell) {
    // The size check keeps a lone backtick, which is front and back at once, from being cut to
    // nothing.
    if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') return cell.substr(1, cell.size() - 2);
    return cell;
}

// The cells of one table row; "\|" is a bar inside a cell.
Row cellsOf(const std::string& line) {
    Row cells;
    std::string cell;
    // Starts behind the leading bar, which tableAfter() has already seen. A cell is stored when
    // its closing bar arrives, so text after the last bar is dropped.
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
            cell += '|';
            // Steps over the escaped bar as well, or the next round would take it for the end of
            // the cell.
            ++i;
        } else if (line[i] == '|') {
            cells.push_back(trimmed(cell));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

// The body rows of the first table after the heading line `heading`.
std::vector<Row> tableAfter(const std::string& page, const std::string& heading) {
    std::istringstream in(page);
    std::string line;
    bool found = false;
    bool inTable = false;
    int header = 0;
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        if (!found) {
            // The whole line has to match, so "## One" does not stop at a longer heading that
            // begins the same way.
            found = line == heading;
            continue;
        }
        if (line.rfind('|', 0) == 0) {
            inTable = true;
            // header is 0 at the column titles and 1 at the separator, and both are skipped. From
            // 2 on each line is a body row.
            if (header++ < 2) continue;  // the header and its separator
            rows.push_back(cellsOf(line));
        } else if (inTable || line.rfind("## ", 0) == 0) {
            // A table ends at the first line without a leading bar. A new "## " heading before any
            // table also ends the search, so a section without a table gives no rows instead of
            // those of the next section.
            break;
        }
    }
    return rows;
}

// The JNI name of a static native method: "/" becomes "_", "_" becomes "_1".
std::string jniMangled(const std::string& text) {
    // For example plus_visible becomes plus_1visible. Other characters pass through unchanged, so
    // this suits names made of letters, digits, underscores and slashes.
    std::string out;
    for (const char c : text) {
        if (c == '/') {
            out += '_';
        } else if (c == '_') {
            out += "_1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string jniName(const std::string& classPath, const std::string& method) {
    // The parts are mangled one by one, because the underscores that join them must stay plain and
    // not become "_1".
    return "Java_" + jniMangled(classPath) + "_" + jniMangled(method);
}

// Reads the page afresh for each test and hands out its tables by heading, so that a test can set
// them against the program's own lists.
class HostApiPage : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = readAll(fs::path(SUDOKU_SOURCE_DIR) / "desktop" / "HOST_API.md");
        // After a fatal failure in SetUp googletest skips the test body, so the tests can count on
        // a page with text.
        ASSERT_FALSE(page_.empty()) << "desktop/HOST_API.md is missing";
    }

    std::vector<Row> table(const std::string& heading, std::size_t columns) const {
        std::vector<Row> rows = tableAfter(page_, heading);
        for (const Row& row : rows) EXPECT_EQ(row.size(), columns) << heading << ": " << row.front();
        // Catches a renamed heading, where a loop over no rows would check nothing and still pass.
        EXPECT_FALSE(rows.empty()) << "no table under '" << heading << "'";
        return rows;
    }

    std::string page_;
};

// Tries the helpers on a page small enough to follow by eye, so that a failure in the tests below
// points to the real page and not to the way it is read.
TEST(HostApiPageReader, ReadsTheTableUnderItsHeadingOnly) {
    const std::string page =
        "# Title\n\n## One\n\n| a | b |\n|---|---|\n| `x` | 1 \\| 2 |\n| y | 3 |\n\ntext\n\n"
        "## Two\n\n| c |\n|---|\n| z |\n";
    const std::vector<Row> one = tableAfter(page, "## One");
    ASSERT_EQ(one.size(), 2u);
    // The backticks are still part of the cell here; only plain() takes them off.
    EXPECT_EQ(one[0], (Row{"`x`", "1 | 2"}));
    EXPECT_EQ(plain(one[0][0]), "x");
    EXPECT_EQ(tableAfter(page, "## Two"), (std::vector<Row>{{"z"}}));
    EXPECT_TRUE(tableAfter(page, "## Three").empty());
    EXPECT_EQ(jniName("com/velmora/sudokuGame/sudokuGame", "doneLoginCode"),
              "Java_com_velmora_sudokuGame_sudokuGame_doneLoginCode");
    EXPECT_EQ(jniName("a/b", "plus_visible"), "Java_a_b_plus_1visible");
}

TEST_F(HostApiPage, ListsEveryMessageCodeByItsNumberAndName) {
    std::vector<std::string> listed;
    for (const Row& row : table("## Messages the game sends", 5)) listed.push_back(row[0] + " " + plain(row[1]));
    std::vector<std::string> named;
    for (const hostmsg::CodeName& code : hostmsg::kCodeNames) {
        named.push_back(std::to_string(code.code) + " " + code.name);
    }
    // Both sides are lists in table order, so a missing, extra, renamed, renumbered or moved row
    // fails.
    EXPECT_EQ(listed, named);
}

TEST_F(HostApiPage, ListsEveryRequestValueByItsNumberAndName) {
    std::vector<std::string> listed;
    for (const Row& row : table("## Where a request comes from", 3)) listed.push_back(row[0] + " " + plain(row[1]));
    std::vector<std::string> named;
    for (const hostmsg::SourceName& source : hostmsg::kSourceNames) {
        named.push_back(std::to_string(source.value) + " " + source.name);
    }
    EXPECT_EQ(listed, named);
}

TEST_F(HostApiPage, ListsEveryHostMethodTheGameCalls) {
    std::vector<std::string> listed;
    for (const Row& row : table("## Host methods the game calls", 4)) {
        // The signature is part of the text, so methods with one name but different signatures
        // need a row each.
        listed.push_back(plain(row[0]) + " " + plain(row[1]) + " " + plain(row[2]));
    }
    std::vector<std::string> called;
    for (const hostmsg::HostMethod& method : hostmsg::kHostMethods) {
        called.push_back(std::string(method.classPath) + " " + method.name + " " + method.signature);
    }
    EXPECT_EQ(listed, called);
}

TEST_F(HostApiPage, ListsEveryNativeEntryPointTheLibraryExports) {
    std::set<std::string> listed;
    for (const Row& row : table("## Native entry points", 5)) {
        const std::string classPath = plain(row[0]);
        EXPECT_TRUE(classPath == hostmsg::kGameClass || classPath == hostmsg::kPromoClass) << classPath;
        listed.insert(jniName(classPath, plain(row[1])));
    }
    // The built library's exported names, each NUL-terminated in its symbol string table.
    const std::string library = readAll(SUDOKU_SHARED_LIBRARY);
    ASSERT_FALSE(library.empty()) << SUDOKU_SHARED_LIBRARY;
    // A set, because the same name can stand in the library more than once, for instance in the
    // dynamic and the full symbol table.
    std::set<std::string> exported;
    // isalnum is undefined for negative values, and bytes above 127 can be negative as char, hence
    // the cast.
    const auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    for (std::size_t at = library.find("Java_"); at != std::string::npos; at = library.find("Java_", at + 1)) {
        if (at > 0 && isNameChar(library[at - 1])) continue;  // inside a longer name
        std::size_t end = at;
        while (end < library.size() && isNameChar(library[end])) ++end;
        // Only a name that runs right up to a NUL counts, which leaves out a "Java_" that
        // continues with other text.
        if (end < library.size() && library[end] == '\0') exported.insert(library.substr(at, end - at));
    }
    EXPECT_EQ(listed, exported);
    // This name does not begin with "Java_", so the scan above passes it by and it is looked for
    // on its own, in the library and on the page.
    EXPECT_NE(library.find(std::string("JNI_OnLoad") + '\0'), std::string::npos);
    EXPECT_NE(page_.find("`JNI_OnLoad`"), std::string::npos);
}

TEST_F(HostApiPage, ListsTheVersusOpcodesAsTheBridgeDecodesThem) {
    std::set<char> listed;
    for (const Row& row : table("## Versus byte messages", 4)) {
        const std::string opcode = plain(row[0]);
        // A fatal check, since the lines below read opcode[0] as the whole opcode.
        ASSERT_EQ(opcode.size(), 1u) << row[0];
        listed.insert(opcode[0]);
        const auto letter = static_cast<std::uint8_t>(opcode[0]);
        EXPECT_EQ(std::to_string(bridge::versusMessageLength(letter)), row[1]) << opcode;
        const std::uint8_t message[] = {letter, 7, 8};
        const bridge::VersusUpdate update = bridge::decodeVersusMessage(message);
        using Kind = bridge::VersusUpdate::Kind;
        // Only these two kinds put a record in the queue and so have a type to compare. For the
        // others the page must show a dash.
        const bool queues = update.kind == Kind::Append || update.kind == Kind::ClearAndAppend;
        EXPECT_EQ(queues ? std::to_string(update.type) : "–", row[2]) << opcode;
    }
    // Every other byte is ignored.
    for (int byte = 0; byte < 256; ++byte) {
        // The cast gives the byte the form in which the set holds it: where char is signed, 200 is
        // looked up as -56.
        if (listed.count(static_cast<char>(byte)) != 0) continue;
        const std::uint8_t message[] = {static_cast<std::uint8_t>(byte), 7, 8};
        EXPECT_EQ(bridge::decodeVersusMessage(message).kind, bridge::VersusUpdate::Kind::Ignored) << byte;
    }
}

}  // namespace
