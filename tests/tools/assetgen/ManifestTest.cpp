// The manifest and the files it lists: every asset the game names is there,
// every picture decodes at its listed size, every sound opens.
#include "PackFixture.h"

#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace packtest {
namespace {

// Names the game's screens load, with their numbered families.
const std::vector<std::string> kFixedNames = {
    "agree/notice_check_00.png",
    "agree/notice_check_01.png",
    "agree/popup.png",
    "error/bar.png",
    "error/error.png",
    "etc/CI_velmora.png",
    "etc/more_480x800.png",
    "etc/youtube_480x800.png",
    "fonts/arial.ttf",
    "ingame/board.png",
    "ingame/board3.png",
    "ingame/board_bg.png",
    "ingame/button_eraser.png",
    "ingame/button_item.png",
    "ingame/button_item_off.png",
    "ingame/button_memo.png",
    "ingame/button_memo_press.png",
    "ingame/cell_memo.png",
    "ingame/cursor1.png",
    "ingame/cursor2.png",
    "ingame/cursor_same.png",
    "ingame/cursor_warning.png",
    "ingame/mode_challenge.png",
    "ingame/mode_easy.png",
    "ingame/mode_hard.png",
    "ingame/mode_master.png",
    "ingame/mode_normal.png",
    "ingame/pause.png",
    "ingame/redo.png",
    "ingame/time.png",
    "ingame/time_num10.png",
    "ingame/undo.png",
    "item/+1.png",
    "item/arrow.png",
    "item/facebook_like.png",
    "item/hint5.png",
    "item/hint70.png",
    "item/item00.png",
    "item/item01.png",
    "item/max.png",
    "item/text_everyday.png",
    "item/text_getitem.png",
    "item/text_hintshop.png",
    "multi/gage00.png",
    "multi/gage01.png",
    "multi/info.png",
    "multi/multi_o.png",
    "multi/num_s00.png",
    "multi/num_s10.png",
    "multi/o.png",
    "multi/vs.png",
    "multi/x.png",
    "popup/button_reward.png",
    "popup/close.png",
    "popup/continue.png",
    "popup/facebook.png",
    "popup/loading00.png",
    "popup/loading01.png",
    "popup/menu.png",
    "popup/more.png",
    "popup/no.png",
    "popup/ok.png",
    "popup/retry.png",
    "popup/review.png",
    "popup/reward.png",
    "popup/reward_item.png",
    "popup/s_no.png",
    "popup/s_yes.png",
    "popup/sound_off.png",
    "popup/sound_on.png",
    "popup/window.png",
    "popup/yes.png",
    "raw/agree_k.xml",
    "res/gdpr/board.webp",
    "res/gdpr/bt_agree_a.webp",
    "res/gdpr/bt_agree_b.webp",
    "res/gdpr/bt_disagree.webp",
    "res/gdpr/bt_no.webp",
    "res/gdpr/bt_option_gdpr.webp",
    "res/gdpr/bt_yes.webp",
    "res/gdpr/content_gdpr.webp",
    "res/gdpr/content_notice.webp",
    "res/gdpr/learnmore.webp",
    "res/gdpr/title_gdpr.webp",
    "res/gdpr/title_notice.webp",
    "result/best.png",
    "result/button_menu.png",
    "result/button_next.png",
    "result/button_retry.png",
    "result/clear.png",
    "result/draw.png",
    "result/lose.png",
    "result/record1.png",
    "result/record2.png",
    "result/record3.png",
    "result/star.png",
    "result/text_reward.png",
    "result/time_colon.png",
    "result/unlock_hard.png",
    "result/unlock_master.png",
    "result/win.png",
    "result/x.png",
    "select/clear.png",
    "select/line_h.png",
    "select/line_v.png",
    "select/stage.png",
    "select/stage00.png",
    "select/stage01.png",
    "select/stage10.png",
    "select/stage11.png",
    "select/stage20.png",
    "select/stage21.png",
    "select/stage_text.png",
    "select/star.png",
    "select/star_total.png",
    "select/tapbar.png",
    "select/top.png",
    "sound/Multi_connect.ogg",
    "sound/Multi_draw.ogg",
    "sound/Multi_lose.ogg",
    "sound/Multi_timer.ogg",
    "sound/Multi_vs.ogg",
    "sound/Multi_win_gethint.ogg",
    "sound/button_common.ogg",
    "sound/button_numpad.ogg",
    "sound/clear.ogg",
    "sound/cursor.ogg",
    "sound/d_check.ogg",
    "sound/erase.ogg",
    "sound/error.ogg",
    "sound/hint.ogg",
    "sound/memo.ogg",
    "sound/nosound2.ogg",
    "sound/stage_select.ogg",
    "sound/title.ogg",
    "start/start.png",
    "title/back.png",
    "title/bar_bottom.png",
    "title/bg.png",
    "title/bottom_control.png",
    "title/bottom_face.png",
    "title/bottom_share.png",
    "title/lock_10.png",
    "title/lock_30.png",
    "title/menu_achive.png",
    "title/menu_challenge.png",
    "title/menu_easy.png",
    "title/menu_hard.png",
    "title/menu_leader.png",
    "title/menu_master.png",
    "title/menu_multi.png",
    "title/menu_normal.png",
    "title/pause.png",
    "title/slide.png",
    "title/slide_achieve.png",
    "title/slide_friends.png",
    "title/slide_invitations.png",
    "title/slide_leader.png",
    "title/slide_multi.png",
    "title/slide_signin.png",
    "title/slide_signout.png",
    "title/title.png",
    "title/title_j.png",
    "title/title_k.png",
};

// A run of numbered pictures sharing one name, which expectedNames() expands to prefix + digit +
// ".png". Both bounds are inclusive, so {"ingame/num", 1, 9} stands for nine files, num1.png to
// num9.png.
struct Family {
    const char* prefix;
    int first, last;  // the digit range
};

// Seven families run from 1 to 9 (63 names) and eight from 0 to 9 (80 names).
// ListsEveryAssetTheGameLoads repeats both totals, so a new row here also changes its sum. A
// prefix may itself end in a digit: "multi/num_s0" gives num_s00 to num_s09, while num_s10 stands
// in the fixed list.
const Family kFamilies[] = {
    {"ingame/num", 1, 9},
    {"ingame/num_b", 1, 9},
    {"ingame/button_num", 1, 9},
    {"ingame/button_full", 1, 9},
    {"ingame/button_memo_num", 1, 9},
    {"ingame/button_press_num", 1, 9},
    {"ingame/cell_memo", 1, 9},
    {"ingame/time_num", 0, 9},
    {"ingame/mode_num", 0, 9},
    {"ingame/button_item_num", 0, 9},
    {"multi/num_s0", 0, 9},
    {"result/star_num", 0, 9},
    {"result/time_num", 0, 9},
    {"select/stage_num", 0, 9},
    {"select/star_num", 0, 9},
};

// ISO 3166-1 alpha-2, in the lower case the bridge stores for the own country.
const char* const kCountries =
    "ad ae af ag ai al am ao aq ar as at au aw ax az ba bb bd be bf bg bh bi bj bl bm bn bo bq br bs bt bv bw by bz "
    "ca cc cd cf cg ch ci ck cl cm cn co cr cu cv cw cx cy cz de dj dk dm do dz ec ee eg eh er es et fi fj fk fm fo "
    "fr ga gb gd ge gf gg gh gi gl gm gn gp gq gr gs gt gu gw gy hk hm hn hr ht hu id ie il im in io iq ir is it je "
    "jm jo jp ke kg kh ki km kn kp kr kw ky kz la lb lc li lk lr ls lt lu lv ly ma mc md me mf mg mh mk ml mm mn mo "
    "mp mq mr ms mt mu mv mw mx my mz na nc ne nf ng ni nl no np nr nu nz om pa pe pf pg ph pk pl pm pn pr ps pt pw "
    "py qa re ro rs ru rw sa sb sc sd se sg sh si sj sk sl sm sn so sr ss st sv sx sy sz tc td tf tg th tj tk tl tm "
    "tn to tr tt tv tw tz ua ug um us uy uz va vc ve vg vi vn vu wf ws ye yt za zm zw";

// Joins the fixed names, the digit families and one flag per country code. Duplicates stay in the
// result; the caller removes them with a set.
std::vector<std::string> expectedNames() {
    std::vector<std::string> names = kFixedNames;
    for (const Family& f : kFamilies)
        for (int d = f.first; d <= f.last; ++d) names.push_back(std::string(f.prefix) + std::to_string(d) + ".png");
    // Extraction splits at whitespace, so each piece of the kCountries literal must end in a
    // space. Without it the last code of one piece and the first of the next, "bz" and "ca", would
    // fuse into one name.
    std::istringstream codes(kCountries);
    std::string code;
    while (codes >> code) names.push_back("nationflag/" + code + ".png");
    // Not a country code, so it is added by hand: 249 codes and this one make the 250 flags
    // counted below.
    names.push_back("nationflag/none.png");
    return names;
}

TEST(AssetManifest, HasADocumentedHeaderAndWellFormedSortedLines) {
    const Manifest m = readManifest();
    // readManifest() does not report a file it cannot open but returns an empty manifest, which
    // would pass the sorting and duplicate checks below. Hence the hard stop.
    ASSERT_FALSE(m.entries.empty()) << "no manifest in " << kContent;
    // rfind with position 0 matches only at the start of the string. With no "#" line the header
    // stays empty and this fails.
    EXPECT_EQ(m.header.rfind("#", 0), 0u);
    EXPECT_NE(m.header.find("width"), std::string::npos);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m.badLines.empty()) << m.badLines.front();
    // Plain byte order, in which capitals come before lower case: "sound/Multi_vs.ogg" sorts ahead
    // of "sound/button_common.ogg". Equal neighbours still count as sorted, so duplicates need the
    // next check.
    EXPECT_TRUE(std::is_sorted(m.order.begin(), m.order.end()));
    // A repeated path is appended to order again but only overwrites its slot in the entries map,
    // so the two sizes part.
    EXPECT_EQ(m.order.size(), m.entries.size()) << "a path is listed twice";
    const std::set<std::string> kinds = {"image", "sound", "font", "text"};
    for (const auto& [path, e] : m.entries) EXPECT_TRUE(kinds.count(e.kind)) << path << " " << e.kind;
}

TEST(AssetManifest, ListsEveryAssetTheGameLoads) {
    const Manifest m = readManifest();
    const auto names = expectedNames();
    const std::set<std::string> unique(names.begin(), names.end());
    // Fixed names, families from 1, families from 0 and flags, less one for the name listed twice:
    // 556. Adding an asset to the lists above means changing the matching term.
    EXPECT_EQ(unique.size(), 164u + 63u + 80u + 250u - 1u);  // num_s00 is also a family member
    // Looks in one direction only: a path in the manifest that the lists above do not name passes
    // here.
    for (const auto& name : unique) EXPECT_TRUE(m.entries.count(name)) << "missing from the pack: " << name;
}

// The two numbers of an entry mean different things by kind. A sound has its length in
// milliseconds in a and its byte size in b, a font or text has its byte size in a, and an image
// has width and height, which the picture test compares.
TEST(AssetManifest, EveryListedFileExistsWithItsSize) {
    const Manifest m = readManifest();
    for (const auto& [path, e] : m.entries) {
        const auto file = kContent / path;
        // Has to stop the test, because file_size() throws for a path that does not exist.
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << path;
        const auto bytes = static_cast<long>(std::filesystem::file_size(file));
        if (e.kind == "sound") {
            EXPECT_EQ(e.b, bytes) << path;
        }
        if (e.kind == "font" || e.kind == "text") {
            EXPECT_EQ(e.a, bytes) << path;
        }
    }
}

TEST(AssetManifest, EveryPictureDecodesAtItsListedSize) {
    const Manifest m = readManifest();
    int pictures = 0;
    for (const auto& [path, e] : m.entries) {
        if (e.kind != "image") continue;
        Picture p;
        // The first picture that fails to decode ends the test, since p would have no size worth
        // comparing.
        ASSERT_TRUE(loadPicture(kContent / path, p)) << path << ": " << IMG_GetError();
        EXPECT_EQ(p.width, e.a) << path;
        EXPECT_EQ(p.height, e.b) << path;
        ++pictures;
    }
    // Keeps the loop from passing by skipping everything, for instance if the kind were spelled
    // differently. The expected names hold 536 pictures: 556 less 18 sounds, one font and one
    // text.
    EXPECT_GT(pictures, 500);
}

// Reads only the listed sizes; that the pixels agree with them is left to
// EveryPictureDecodesAtItsListedSize.
TEST(AssetManifest, FullScreenBackgroundsCoverTheDesignArea) {
    const Manifest m = readManifest();
    for (const char* bg : {"title/bg.png", "ingame/board_bg.png", "ingame/board.png"}) {
        // at() throws on a missing key, so presence is settled first.
        ASSERT_TRUE(m.entries.count(bg)) << bg;
        EXPECT_EQ(m.entries.at(bg).a, 480) << bg;
        EXPECT_EQ(m.entries.at(bg).b, 800) << bg;
    }
}

// The audio device is opened once for the whole suite and shared by its tests, which must free
// what they load before the suite closes it.
class SoundFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to come before SDL_Init, which picks the audio driver. The dummy driver needs no
        // sound hardware, and the final 1 replaces a value already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_OGG);
        // 22050 Hz, one channel, 16-bit samples. The length calculation in
        // EverySoundOpensAsAnEffect depends on these values, so both places change together.
        ASSERT_EQ(Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        // Undone in the reverse order of the set-up: device, mixer library, then SDL.
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

TEST_F(SoundFiles, EverySoundOpensAsAnEffect) {
    const Manifest m = readManifest();
    int sounds = 0;
    for (const auto& [path, e] : m.entries) {
        if (e.kind != "sound") continue;
        // Decodes the whole file and converts it to the format of the open device, whatever rate
        // or channel count the file has.
        Mix_Chunk* chunk = Mix_LoadWAV((kContent / path).c_str());
        ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        // The decoded length matches the listed duration (within a block).
        const double ms = chunk->alen / (22050.0 * 2) * 1000.0;
        // alen counts bytes, and a second takes 22050 * 2 = 44100 of them, so a chunk of 22050
        // bytes lasts 500 ms. The tolerance of 60 ms equals 2646 bytes.
        EXPECT_NEAR(ms, static_cast<double>(e.a), 60.0) << path;
        Mix_FreeChunk(chunk);
        ++sounds;
    }
    // An exact count, equal to the sound names in kFixedNames. Unlike the name check, it also
    // fails when the manifest lists an extra sound.
    EXPECT_EQ(sounds, 18);
}

TEST_F(SoundFiles, MusicTracksLoopForEightToTwentySeconds) {
    const Manifest m = readManifest();
    for (const char* track : {"sound/title.ogg", "sound/stage_select.ogg"}) {
        ASSERT_TRUE(m.entries.count(track));
        // Lengths come from the manifest in milliseconds; EverySoundOpensAsAnEffect compares them
        // with the decoded data.
        EXPECT_GE(m.entries.at(track).a, 8000) << track;
        EXPECT_LE(m.entries.at(track).a, 20000) << track;
        // Music goes through a different loader than effects, so opening as a chunk does not show
        // that a track opens here.
        Mix_Music* music = Mix_LoadMUS((kContent / track).c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        Mix_FreeMusic(music);
    }
    for (const auto& [path, e] : m.entries) {
        // The same two tracks as in the loop above. A new music track has to be added in both
        // places, or it is held to the 2500 ms limit for effects.
        const bool music = path == "sound/title.ogg" || path == "sound/stage_select.ogg";
        if (e.kind == "sound" && !music) {
            EXPECT_LE(e.a, 2500) << path << " is an effect and should be short";
        }
    }
}

TEST(AssetFont, UiFontOpensWithSdlTtf) {
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont((kContent / "fonts/arial.ttf").c_str(), 13);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    int w = 0, h = 0;
    EXPECT_EQ(TTF_SizeUTF8(font, "3f9a0c21d7e4", &w, &h), 0);
    // Twelve characters wider than 40 pixels means more than about 3.3 pixels each on average,
    // which a font with empty, zero-width glyphs would not reach.
    EXPECT_GT(w, 40);
    // The font must be closed while the library is still running, so before TTF_Quit.
    TTF_CloseFont(font);
    TTF_Quit();
}

TEST(AssetPack, StaysSmall) {
    const Manifest m = readManifest();
    uintmax_t total = 0;
    // Sums the files on disk, not the listed sizes, and leaves out the manifest itself. A missing
    // file makes file_size() throw, which fails the test.
    for (const auto& [path, e] : m.entries) total += std::filesystem::file_size(kContent / path);
    // The limit is 8388608 bytes, and a pack of exactly that size already fails.
    EXPECT_LT(total, 8u * 1024 * 1024);
}

}  // namespace
}  // namespace packtest
