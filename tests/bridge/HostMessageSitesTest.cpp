// Every call that sends a host message names its code (hostmsg::kMsg...):
// the compiler refuses a plain int, and this scan of the sources also catches
// a number forced through a cast or a conditional, so a raw message number
// cannot come back into the game or the desktop host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The text with comments blanked out (line breaks kept, so line numbers stay)
// and the insides of string and character literals blanked too.
std::string codeOnly(const std::string& text) {
    std::string out = text;
    enum class In { Code, LineComment, BlockComment, String, Char } in = In::Code;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (in) {
        case In::Code:
            if (c == '/' && next == '/') {
                in = In::LineComment;
                out[i] = ' ';
            } else if (c == '/' && next == '*') {
                in = In::BlockComment;
                out[i] = ' ';
            } else if (c == '"') {
                in = In::String;
            } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(text[i - 1])))) {
                in = In::Char;  // (a quote after a digit separates digits: 1'000)
            }
            break;
        case In::LineComment:
            if (c == '\n') {
                in = In::Code;
            } else {
                out[i] = ' ';
            }
            break;
        case In::BlockComment:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                in = In::Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case In::String:
        case In::Char:
            if (c == '\\' && next != '\0') {
                out[i] = out[i + 1] = ' ';
                ++i;
            } else if (c == (in == In::String ? '"' : '\'')) {
                in = In::Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        }
    }
    return out;
}

// The first argument of the call whose '(' is at `open`: up to the first comma
// or closing parenthesis outside any bracket.
std::string firstArgument(const std::string& code, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open + 1; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) return code.substr(open + 1, i - open - 1);
            --depth;
        }
        if (c == ',' && depth == 0) return code.substr(open + 1, i - open - 1);
    }
    return code.substr(open + 1);
}

struct Site {
    int line = 0;
    std::string code;  // the message argument as written
    bool raw = false;  // it holds a number
};

// Every send of a host message in one source text.
std::vector<Site> messageSites(const std::string& text) {
    static const std::regex kSend(R"((\bJniMessage|\bmoreGames|\bhostmsg::send)\s*\()");
    static const std::regex kNumber(R"((^|[^A-Za-z0-9_])-?[0-9])");
    const std::string code = codeOnly(text);
    std::vector<Site> sites;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kSend); it != std::sregex_iterator(); ++it) {
        const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
        Site site;
        site.line = 1 + static_cast<int>(std::count(code.begin(), code.begin() + it->position(), '\n'));
        site.code = firstArgument(code, open);
        // In `test ? a : b` only a and b are the message; the test may compare numbers.
        const std::size_t question = site.code.find('?');
        const std::string message = question == std::string::npos ? site.code : site.code.substr(question + 1);
        site.raw = std::regex_search(message, kNumber);
        sites.push_back(site);
    }
    return sites;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ScanCase {
    const char* text;
    bool raw;
};

TEST(HostMessageSites, ANumberIsFoundWhereverItStandsForTheMessage) {
    const ScanCase cases[] = {
        {"SudokuNetwork::JniMessage(125, -1);", true},
        {"SudokuNetwork::moreGames(103, -1);", true},
        {"hostmsg::send(117, win, lose);", true},
        {"SudokuNetwork::JniMessage(\n        127,\n        -1);", true},
        {"SudokuNetwork::JniMessage(static_cast<hostmsg::Code>(56), 0);", true},
        {"SudokuNetwork::JniMessage(login ? 106 : 105, -1);", true},
        {"SudokuNetwork::JniMessage(-1, 0);", true},
        {"SudokuNetwork::JniMessage(network->m_bLogin ? 106 : 105, -1);", true},
        {"SudokuNetwork::JniMessage(hostmsg::kMsgAdPoint, hostmsg::kNoValue);", false},
        {"SudokuNetwork::JniMessage(hostmsg::kMsgBuyHintPack70, 0);", false},
        {"SudokuNetwork::JniMessage(id == 123 ? hostmsg::kMsgFriends : hostmsg::kMsgInvitations, 31);", false},
        {"static void JniMessage(hostmsg::Code code, int value);", false},
        {"// SudokuNetwork::JniMessage(112, 25) in a comment", false},
        {"/* JniMessage(112, 25) */ x = 1;", false},
        {"const char* text = \"JniMessage(112, 25)\";", false},
    };
    for (const ScanCase& c : cases) {
        const std::vector<Site> sites = messageSites(c.text);
        const bool anyRaw = std::any_of(sites.begin(), sites.end(), [](const Site& s) { return s.raw; });
        EXPECT_EQ(anyRaw, c.raw) << c.text;
    }
    const std::vector<Site> sites = messageSites("a();\n// x\nSudokuNetwork::JniMessage(\n 51, n);");
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0].line, 3);
}

TEST(HostMessageSites, NoSendInTheGameOrTheDesktopHostPassesARawMessageNumber) {
    const fs::path root = SUDOKU_SOURCE_DIR;
    int count = 0;
    std::string raw;
    for (const char* folder : {"src", "desktop"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            for (const Site& site : messageSites(readAll(entry.path()))) {
                ++count;
                if (site.raw) {
                    raw += fs::relative(entry.path(), root).string() + ":" + std::to_string(site.line) + ": " +
                           site.code + "\n";
                }
            }
        }
    }
    // The scan must see the game's sends at all, or it would pass on nothing.
    EXPECT_GT(count, 50);
    EXPECT_EQ(raw, "") << "send the named code from data/HostMessage.h instead";
}

}  // namespace
