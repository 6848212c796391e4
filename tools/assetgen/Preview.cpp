// Review mock-ups: the pack's pictures placed where the screens put them, on the
// 480 x 800 design (origin bottom-left), to judge sizes, overlaps and the look.
#include "Preview.h"

#include "ContactSheet.h"
#include "Style.h"

#include <cmath>
#include <map>
#include <string>

namespace assetgen {

namespace {

// Holds one mock-up: a 480 x 800 canvas and the pictures loaded for it. Callers give positions
// with y pointing up, and the drawing methods turn them into canvas rows that count down from the
// top. Nothing is layered or sorted later, so the order of calls decides what covers what.
class Screen {
public:
    explicit Screen(std::filesystem::path content) : content_(std::move(content)), canvas_(480, 800) {}

    // Loads a picture on first use and returns a reference into the cache. Callers keep such
    // references while they put other sprites, which is valid because std::map does not move its
    // elements on insertion.
    const Canvas& image(const std::string& path) {
        auto it = cache_.find(path);
        if (it == cache_.end()) {
            Canvas c(1, 1);
            // A picture that cannot be loaded becomes an 8 x 8 canvas, so the mock-up is still
            // written. The replacement is cached too, and the load is not tried again for this
            // screen.
            if (!loadImage(content_ / path, c)) c = Canvas(8, 8);
            it = cache_.emplace(path, std::move(c)).first;
        }
        return it->second;
    }

    // A sprite centred (by its anchor) at a design point.
    void put(const std::string& path, float x, float y, float scale = 1, float opacity = 1, float ax = 0.5f,
             float ay = 0.5f) {
        const Canvas& img = image(path);
        const float w = static_cast<float>(img.width()) * scale, h = static_cast<float>(img.height()) * scale;
        // Converts the anchor point to the sprite's top-left corner. The anchor's ay counts from
        // the bottom, so ay = 0 puts the lower edge at y and ax = 0 puts the left edge at x. A
        // 76-high sprite centred at y = 280 starts at row 800 - (280 + 38) = 482.
        canvas_.draw(img, x - w * ax, 800 - (y + h * (1 - ay)), scale, opacity);
    }

    // A nine-slice sprite of the given content size, insets one third of the picture.
    void nine(const std::string& path, float x, float y, float w, float h) {
        const Canvas& img = image(path);
        const int iw = img.width(), ih = img.height();
        // Integer thirds: a 96-pixel window gives insets of 32, which must hold the whole corner
        // artwork.
        const int ix = iw / 3, iy = ih / 3;
        Canvas out(static_cast<int>(w), static_cast<int>(h));
        const int ow = out.width(), oh = out.height();
        for (int py = 0; py < oh; ++py) {
            // Picks the source row: the top inset is copied one to one, the bottom inset is
            // aligned with the far edge, and the rest is stretched. For 96 stretched to 412: row
            // 10 reads 10, row 380 reads 96 - 32 = 64, and row 206 reads 32 + 174 * 32 / 348 = 48.
            int sy = py < iy         ? py
                     : py >= oh - iy ? ih - (oh - py)
                                     : iy + (py - iy) * (ih - 2 * iy) / std::max(1, oh - 2 * iy);
            // Columns follow the same rule with ix, so a corner pixel is unscaled in both
            // directions and an edge pixel is stretched in one.
            for (int px = 0; px < ow; ++px) {
                int sx = px < ix         ? px
                         : px >= ow - ix ? iw - (ow - px)
                                         : ix + (px - ix) * (iw - 2 * ix) / std::max(1, ow - 2 * ix);
                // One source pixel is taken without interpolation, so a stretched gradient repeats
                // its steps.
                out.blendPixel(px, py, img.pixel(sx, sy), 1.0f);
            }
        }
        // Here x and y are the window's centre. A 412-high window at y = 216 starts at row 800 -
        // (216 + 206) = 378.
        canvas_.draw(out, x - w / 2, 800 - (y + h / 2));
    }

    // Darkens whatever is already on the canvas, so the backdrop has to be drawn before this call
    // and the popup after it.
    void dim(float alpha) { canvas_.fillRect(0, 0, 480, 800, rgb(0x000000, alpha)); }
    void fill(Color c) { canvas_.fillRect(0, 0, 480, 800, c); }
    // Flips y like put does, but passes the point straight to label without an anchor.
    void text(const std::string& s, float x, float y, float size, Color color, FontId font = FontId::SansRegular) {
        label(canvas_, s, x, 800 - y, size, color, font);
    }

    void save(const std::filesystem::path& file) const { savePng(canvas_, file); }

private:
    std::filesystem::path content_;
    Canvas canvas_;
    // Lives as long as the screen, so a picture used many times, such as a digit, is read from
    // disk once per mock-up.
    std::map<std::string, Canvas> cache_;
};

// Cell centre by the game's formula: origin = frame top-left, 50-unit cells, one
// extra unit per box boundary crossed.
float cellX(int c) { return 14 + 50.0f * static_cast<float>(c) + 25 + static_cast<float>(c / 3); }
// Rows count from the top while y points up, hence the subtraction. Row 4 gives 651 - 200 - 25 - 1
// = 425, and column 4 gives 14 + 200 + 25 + 1 = 240, the point where board3 is centred.
float cellY(int r) { return 651 - 50.0f * static_cast<float>(r) - 25 - static_cast<float>(r / 3); }

// The 81 cells run row by row from the top, with '.' for an empty one; column c of row r is at r *
// 9 + c.
const char* kPuzzle = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";

// Draws the playing screen in either mode. It is also the backdrop for the result, pause and
// versus intro mock-ups, so a change here shows in those pictures as well.
void ingame(Screen& s, bool versus) {
    s.put("ingame/board_bg.png", 240, 400);
    s.put("ingame/board.png", 240, 400);
    if (!versus) {
        s.put("ingame/mode_easy.png", 50, 687);
        s.put("ingame/mode_num1.png", 110, 688);
        s.put("ingame/mode_num2.png", 123, 688);
        s.put("ingame/mode_num3.png", 136, 688);
    }
    s.put("ingame/time.png", 200, 693);
    // Hours, minutes and seconds, two digits each: 00:04:27.
    const int digits[6] = {0, 0, 0, 4, 2, 7};
    const float x0 = versus ? 280 : 316;
    // Slots are filled from right to left. Versus stops after five and shows 04:27, while the
    // other mode fills eight. Both begin at x = 232, since 280 - 4 * 12 = 316 - 7 * 12.
    for (int j = 0; j < (versus ? 5 : 8); ++j) {
        const float x = x0 - 12.0f * static_cast<float>(j);
        // Slots 2 and 5 hold the colon, picture 10. Skipping the rest of the loop here also keeps
        // the -1 entries of idx from being used as an index.
        if (j == 2 || j == 5) {
            s.put("ingame/time_num10.png", x, 690);
            continue;
        }
        const int idx[8] = {5, 4, -1, 3, 2, -1, 1, 0};  // slot -> clock digit, right to left
        s.put("ingame/time_num" + std::to_string(digits[idx[j]]) + ".png", x, 690);
    }
    s.put("ingame/board3.png", 240, 425);
    if (versus) {
        // The width of this one flag places both, so the two sit at mirrored distances from the
        // screen edges.
        const Canvas& flag = s.image("nationflag/kr.png");
        s.put("nationflag/kr.png", static_cast<float>(flag.width()) / 2 - 6, 708, 0.4f);
        s.put("nationflag/br.png", 480 - static_cast<float>(flag.width()) / 2 + 6, 708, 0.4f);
        s.text("ME", 60, 708, 15, rgb(0xE2E2AC));
        s.text("Rival", 375, 708, 15, rgb(0xE2E2AC));
        s.put("multi/gage00.png", 56 + 8, 683);
        // Anchored at its left edge instead of its centre, as scaling from the left needs. The
        // frame centred at 64 is 112 wide and also starts at 64 - 56 = 8, so the two line up; on
        // the right both start at 360.
        s.put("multi/gage01.png", 8, 683, 1, 1, 0, 0.5f);
        s.put("multi/gage00.png", 480 - 56 - 8, 683);
        s.put("multi/gage01.png", 480 - 112 - 8, 683, 1, 1, 0, 0.5f);
        // Spells "12/45", with picture 10 as the slash. Both players show the same text.
        const char* own[] = {"multi/num_s01.png", "multi/num_s02.png", "multi/num_s10.png", "multi/num_s04.png",
                             "multi/num_s05.png"};
        for (int i = 0; i < 5; ++i) {
            s.put(own[i], 57 + 13.0f * static_cast<float>(i), 683);
            s.put(own[i], 362 + 13.0f * static_cast<float>(i), 683);
        }
    } else {
        // Drawn at about 39 percent opacity, next to a redo button at full strength, to show both
        // looks.
        s.put("ingame/undo.png", 355, 695, 1, 100.0f / 255);
        s.put("ingame/redo.png", 405, 695);
        s.put("ingame/pause.png", 455, 695);
        s.put("ingame/button_item.png", 50, 133);
        s.put("ingame/button_item_num4.png", 16, 160);
    }
    s.put("ingame/button_memo.png", 50, 44);
    s.put("ingame/button_eraser.png", 431, 89);
    // Lays out a 3 x 3 keypad, left to right and top to bottom. Digit 5 uses the "full" picture in
    // place of the normal one: k = 4 lands at 146 + 95 = 241, 147 - 58 = 89.
    for (int k = 0; k < 9; ++k) {
        const std::string key =
            k == 4 ? "ingame/button_full5.png" : "ingame/button_num" + std::to_string(k + 1) + ".png";
        s.put(key, 146 + 95.0f * static_cast<float>(k % 3), 147 - 58.0f * static_cast<float>(k / 3));
    }
    // Selection at (4, 4) with its peers; same-digit highlight of 8s; a conflict.
    const int selX = 2, selY = 4;
    // Marks column 2 and row 4. The chosen cell is left out of both passes, so cursor1 is not
    // stacked on two cursor2 pictures.
    for (int i = 0; i < 9; ++i) {
        if (i != selX) s.put("ingame/cursor2.png", cellX(i), cellY(selY));
        if (i != selY) s.put("ingame/cursor2.png", cellX(selX), cellY(i));
    }
    // Searches the puzzle string, so the highlight falls on given 8s; the 8 entered at column 2,
    // row 4 is not in the string and gets the selection cursor.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (kPuzzle[r * 9 + c] == '8') s.put("ingame/cursor_same.png", cellX(c), cellY(r));
    // Marks the 3 that is entered below at column 7, row 0, which clashes with the given 3 at
    // column 1 of that row. The cursors come before the digits so that the digits stay on top.
    s.put("ingame/cursor_warning.png", cellX(7), cellY(0));
    s.put("ingame/cursor1.png", cellX(selX), cellY(selY));
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const char ch = kPuzzle[r * 9 + c];
            if (ch != '.') s.put("ingame/num_b" + std::string(1, ch) + ".png", cellX(c), cellY(r));
        }
    // The entered digits use the "num" pictures, not "num_b", and these three cells are '.' in the
    // puzzle string.
    s.put("ingame/num4.png", cellX(2), cellY(0));
    s.put("ingame/num3.png", cellX(7), cellY(0));
    s.put("ingame/num8.png", cellX(2), cellY(4));
    // The marks are put at the same cell centre with no offset, so the place of a small digit
    // within the cell has to come from its picture.
    for (int d : {1, 5, 9}) s.put("ingame/cell_memo" + std::to_string(d) + ".png", cellX(3), cellY(0));
    for (int d : {2, 3, 4, 6, 7, 8}) s.put("ingame/cell_memo" + std::to_string(d) + ".png", cellX(8), cellY(8));
    if (versus) {
        s.put("multi/multi_o.png", cellX(5), cellY(1), 1, 100.0f / 255);
        s.put("multi/o.png", cellX(2), cellY(4));
    }
}

// Draws the title screen, which also serves as the backdrop for the option, gift, notice, slide
// menu, waiting and consent popup mock-ups.
void mainMenu(Screen& s) {
    s.put("title/bg.png", 240, 400);
    s.put("title/title.png", 240, 615);
    s.put("title/bar_bottom.png", 240, 40);
    const struct {
        const char* path;
        float x, y;
    } buttons[] = {{"title/menu_easy.png", 123, 465},      {"title/menu_normal.png", 360, 465},
                   {"title/menu_hard.png", 123, 371},      {"title/menu_master.png", 360, 371},
                   {"title/menu_challenge.png", 123, 275}, {"title/menu_multi.png", 360, 275},
                   {"title/menu_achive.png", 123, 176},    {"title/menu_leader.png", 360, 176}};
    for (const auto& b : buttons) s.put(b.path, b.x, b.y);
    // Lock on Hard: child at (bw/2 + 10, bh/2 + 7) of the button.
    s.put("title/lock_10.png", 123 + 10, 371 + 7);
    // Same offset as on the other lock. Half the button's size added to its lower-left corner is
    // its centre, so the size drops out and (10, 7) is added to (360, 371).
    s.put("title/lock_30.png", 360 + 10, 371 + 7);
    s.put("title/back.png", 25, 695);
    s.put("title/pause.png", 455, 695);
    s.put("etc/more_480x800.png", 55, 30);
    s.put("title/bottom_share.png", 185, 30);
    s.put("etc/youtube_480x800.png", 315, 30);
    s.put("title/bottom_control.png", 445, 30);
}

void stageSelect(Screen& s) {
    s.put("title/bg.png", 240, 400);
    // Draws the path under the tiles. The upright pieces alternate between x = 418 and x = 57, the
    // ends where the numbering turns, and the last row has none above it.
    for (int j = 0; j < 5; ++j) {
        const float y = 75 + 150.0f * static_cast<float>(j) - 50;
        s.put("select/line_h.png", 240, y);
        if (j < 4) s.put("select/line_v.png", j % 2 == 0 ? 418 : 57, 160 + 150.0f * static_cast<float>(j) - 50);
    }
    for (int j = 0; j < 5; ++j)
        for (int k = 0; k < 4; ++k) {
            const float x = 60 + 120.0f * static_cast<float>(k), y = 75 + 150.0f * static_cast<float>(j) - 50;
            // The numbers run to and fro: row 0 is 1 to 4 from the left, and row 1 gives 8 at k =
            // 0 down to 5 at k = 3. Stage 5 therefore sits directly above stage 4, joined by the
            // upright line.
            const int stage = j % 2 == 0 ? 4 * j + k + 1 : 4 * j + 4 - k;
            s.put("select/stage.png", x, y);
            const Canvas& tile = s.image("select/stage.png");
            const float bw = static_cast<float>(tile.width()), bh = static_cast<float>(tile.height());
            // The lower-left corner of the tile; adding half the size back gives its centre, so
            // the parts below are offsets from the middle of the tile.
            const float left = x - bw / 2, bottom = y - bh / 2;
            s.put("select/stage_text.png", left + bw / 2, bottom + bh / 2 + 22);
            const std::string n = std::to_string(stage);
            // Position of the last digit; the loop then steps left by 22. Starting 11 further
            // right per extra digit keeps the number centred: for 12, the 2 is at +11 and the 1 at
            // -11.
            const float nx = left + bw / 2 + 11.0f * static_cast<float>(n.size() - 1), ny = bottom + bh / 2 - 10;
            for (size_t i = 0; i < n.size(); ++i)
                s.put("select/stage_num" + std::string(1, n[n.size() - 1 - i]) + ".png",
                      nx - 22.0f * static_cast<float>(i), ny);
            // Stages 1 to 6 appear as cleared and the rest without the mark.
            if (stage < 7) s.put("select/clear.png", left + bw / 2, bottom + bh / 2 + 28);
        }
    // The bars come after the grid because the top row of tiles, at y = 625, reaches under the tab
    // bar at 621.
    s.put("select/top.png", 240, 400 + 333);
    s.put("ingame/mode_hard.png", 100, 690);
    s.put("select/star.png", 173, 692);
    s.put("select/star_num1.png", 204, 691);
    s.put("select/star_num0.png", 216, 691);
    s.put("select/star_total.png", 400, 690);
    const std::string total = "123456";
    // Right-aligned: the last digit stays at 453 and longer totals grow to the left, so six digits
    // begin at 453 - 60 = 393.
    for (size_t i = 0; i < total.size(); ++i)
        s.put("select/star_num" + std::string(1, total[total.size() - 1 - i]) + ".png",
              453 - 12.0f * static_cast<float>(i), 690);
    s.put("select/tapbar.png", 240, 621);
    s.put("title/back.png", 25, 695);
    s.put("select/stage01.png", 80, 623);
    s.put("select/stage10.png", 240, 623);
    s.put("select/stage20.png", 400, 623);
}

// The result screen's "clear" title and its star row: a star, "x" and two digits.
void starsEarned(Screen& s, float clearY, float rowY, char tens, char units) {
    s.put("result/clear.png", 240, clearY);
    // The whole row hangs on this x. With 235 the star is at 145, the digits at 295 and 355. tens
    // and units go into the file names as they are, so they must be digit characters.
    const float cx = 240 - 5;
    s.put("result/star.png", cx - 90, rowY + 10);
    s.put("result/x.png", cx, rowY);
    s.put("result/star_num" + std::string(1, tens) + ".png", cx + 60, rowY);
    s.put("result/star_num" + std::string(1, units) + ".png", cx + 120, rowY - 1);
}

void resultNormal(Screen& s) {
    ingame(s, false);
    // Dims the finished board before the result goes on top; pictures drawn before this line would
    // be darkened with it.
    s.dim(200.0f / 255);
    starsEarned(s, 514, 400 - 10, '1', '0');
    s.put("result/button_menu.png", 92, 90);
    s.put("result/button_retry.png", 240, 90);
    s.put("result/button_next.png", 391, 90);
    s.put("result/unlock_hard.png", 240, 205);
}

void resultChallenge(Screen& s) {
    ingame(s, false);
    s.dim(200.0f / 255);
    starsEarned(s, 634, 400 + 100, '3', '0');
    s.put("result/best.png", 65, 423);
    // Six digits for 01:02:05, used for the large time and for the three records.
    const int t[6] = {0, 1, 0, 2, 0, 5};
    // Draws eight slots, of which 2 and 5 are colons. The counter d moves on digits alone, so it
    // uses t[0] to t[5] exactly once and starts again at zero on the next call.
    auto drawTime = [&](float x0, float step, float y, float scale) {
        int d = 0;
        for (int i = 0; i < 8; ++i) {
            const float x = x0 + step * static_cast<float>(i);
            if (i == 2 || i == 5)
                s.put("result/time_colon.png", x, y, scale);
            else
                s.put("result/time_num" + std::to_string(t[d++]) + ".png", x, y, scale);
        }
    };
    // Steps of 32 from 128 end at 352, which centres the time on x = 240.
    drawTime(128, 32, 390, 1);
    for (int r = 0; r < 3; ++r) {
        s.put("result/record" + std::to_string(r + 1) + ".png", 161, 328 - 40.0f * static_cast<float>(r));
        // The records reuse the large digits at half scale, with the step cut to 17. The rows are
        // at 328, 288 and 248.
        drawTime(190, 17, 328 - 40.0f * static_cast<float>(r), 0.5f);
    }
    s.put("result/button_menu.png", 120, 90);
    s.put("result/button_retry.png", 360, 90);
    s.put("result/unlock_master.png", 240, 188);
}

void resultVersusWin(Screen& s) {
    ingame(s, true);
    s.dim(200.0f / 255);
    s.put("result/win.png", 240, 494);
    s.put("result/text_reward.png", 240, 396);
    s.put("item/item01.png", 240, 350);
    s.put("item/item00.png", 240, 277);
    s.put("item/+1.png", 313, 237);
    s.put("result/button_menu.png", 120, 90);
    // Faded to about 39 percent, unlike the menu button beside it.
    s.put("result/button_retry.png", 360, 90, 1, 100.0f / 255);
}

void pausePopup(Screen& s) {
    ingame(s, false);
    s.dim(240.0f / 255);
    // Centred at y = 216, the window covers 10 to 422, so the close button at (438, 424) sits on
    // its upper right corner.
    s.nine("popup/window.png", 240, 400 - 184, 391, 412);
    s.put("popup/sound_on.png", 240, 353);
    s.put("popup/menu.png", 240, 266);
    s.put("popup/retry.png", 240, 173);
    s.put("popup/continue.png", 240, 86);
    s.put("popup/close.png", 438, 424);
}

void optionPopup(Screen& s) {
    mainMenu(s);
    s.dim(200.0f / 255);
    // The centre is 400 - 210 + 90 = 280, and the window covers 20 to 540. Moving it means moving
    // the close button at 542 too.
    s.nine("popup/window.png", 240, 400 - 210 + 90, 389, 520);
    s.put("res/gdpr/bt_option_gdpr.webp", 240, 460);
    s.put("popup/sound_off.png", 240, 370);
    s.put("popup/button_reward.png", 240, 280);
    // The sum gives (260, 253), which is 27 below the reward button's centre. In that 76-high
    // picture this is row 38 + 27 = 65, on the strip whose middle is 64.5.
    s.text("3f9a0c21d7e4", 240 - 130 + 130 + 20, 280 - 38 + 11, 13, pal::white);
    s.put("popup/review.png", 240, 190);
    s.put("popup/facebook.png", 240, 100);
    s.put("popup/close.png", 438, 542);
    s.text("1.0.3", 240, 50, 12, rgb(0x000000));
}

// The value 0 shows the daily gift and 1 the free hints; anything else shows the shop.
void giftPopups(Screen& s, int which) {
    mainMenu(s);
    s.dim(200.0f / 255);
    if (which == 0) {
        s.nine("popup/window.png", 240, 400, 394, 343);
        s.put("item/text_everyday.png", 240, 525);
        s.put("item/item01.png", 240, 457);
        s.put("item/item00.png", 240, 392);
        s.put("item/+1.png", 312, 356);
        s.put("popup/ok.png", 240, 284);
    } else if (which == 1) {
        s.nine("popup/window.png", 240, 400, 391, 340);
        s.put("item/text_getitem.png", 240, 520);
        s.put("item/facebook_like.png", 151, 404);
        s.put("item/arrow.png", 265, 407);
        // The gift pictures are shrunk to 0.8 here to share the window with the like picture and
        // the arrow.
        s.put("item/item01.png", 336, 447, 0.8f);
        s.put("item/item00.png", 336, 392, 0.8f);
        s.put("item/max.png", 387, 365);
        s.put("popup/ok.png", 240, 284);
        s.put("popup/close.png", 439, 572);
    } else {
        s.nine("popup/window.png", 240, 370, 411, 400);
        s.put("popup/close.png", 450, 575);
        s.put("item/text_hintshop.png", 240, 500);
        s.put("item/hint5.png", 150, 320);
        s.put("item/hint70.png", 330, 320);
        // The card's lower edge is 320 - 90 = 230, and the price goes 45 above it, on the coral
        // strip that hintPack leaves for it.
        s.text("$0.99", 150 - 84 + 86, 320 - 90 + 45, 30, pal::white);
        s.text("$9.99", 330 - 84 + 86, 320 - 90 + 45, 30, pal::white);
    }
}

void notices(Screen& s) {
    mainMenu(s);
    s.dim(200.0f / 255);
    s.nine("popup/window.png", 240, 400 - 150, 440, 310);
    s.text("Are you sure you want to close the game?", 240, 270, 15, rgb(0x000000));
    // Three 130-wide buttons with centres 145 apart leave gaps of 15.
    s.put("popup/s_no.png", 95, 160);
    s.put("popup/more.png", 240, 160);
    s.put("popup/s_yes.png", 385, 160);
}

void slideMenu(Screen& s) {
    mainMenu(s);
    s.dim(200.0f / 255);
    const Canvas& panel = s.image("title/slide.png");
    const float pw = static_cast<float>(panel.width()), ph = static_cast<float>(panel.height());
    // Half the panel's width from the right side puts its edge flush with the screen's.
    s.put("title/slide.png", 480 - pw / 2, 400 - 40);
    // Divides the panel's height, less 100, into six steps. With a height of 700 the step is 100,
    // and the entries run from 600 down to 100.
    const float g = (ph - 100) / 6;
    const char* entries[] = {"title/slide_multi.png",   "title/slide_achieve.png",     "title/slide_leader.png",
                             "title/slide_friends.png", "title/slide_invitations.png", "title/slide_signin.png"};
    for (int i = 0; i < 6; ++i) s.put(entries[i], 480 - pw / 2, g * static_cast<float>(6 - i));
    // Drawn a second time after dimming, so this button stays bright while the rest of the menu is
    // dark.
    s.put("title/bottom_control.png", 445, 30);
}

void versusIntro(Screen& s) {
    ingame(s, true);
    s.dim(200.0f / 255);
    s.put("start/start.png", 240, 500);
    const Canvas& info = s.image("multi/info.png");
    const float pw = static_cast<float>(info.width()), ph = static_cast<float>(info.height());
    const float y = 400 - 30;
    for (int side = 0; side < 2; ++side) {
        // Leaves 40 on either side of the middle. With 200-wide panels the centres are at 100 and
        // 380.
        const float x = side == 0 ? 240 - pw / 2 - 40 : 240 + pw / 2 + 40;
        s.put("multi/info.png", x, y);
        // The two ph / 2 terms cancel, so the flag is 30 above the panel's centre. That is row 70
        // of the 200-high picture, the middle of the well drawn at 38 to 102.
        s.put(side == 0 ? "nationflag/kr.png" : "nationflag/br.png", x, y - ph / 2 + ph / 2 + 30);
        s.text(side == 0 ? "ME" : "Rival", x, y + 0 - 15, 15, rgb(0xE2E2AC));
        s.text("W12 L4", x, y - 43, 15, rgb(0xE2E2AC));
    }
    // Goes last because it is wider than the space between the panels: 90 against 80, so it
    // overlaps both by 5.
    s.put("multi/vs.png", 240, 350);
}

void waiting(Screen& s) {
    mainMenu(s);
    s.dim(200.0f / 255);
    // Both pictures share a centre, which puts the bolt inside the ring and the text below it.
    s.put("popup/loading00.png", 240, 400);
    s.put("popup/loading01.png", 240, 400);
}

void consent(Screen& s, bool popup) {
    // Black is the backdrop for the full-screen form. In the popup form the menu is painted over
    // it and then dimmed.
    s.fill(rgb(0x000000));
    if (popup) {
        mainMenu(s);
        s.dim(190.0f / 255);
    }
    s.put("res/gdpr/board.webp", 240, 400);
    // Heights are fractions of the screen: 0.72 * 800 = 576 for the title and 464 for the text,
    // the same in both forms.
    s.put(popup ? "res/gdpr/title_notice.webp" : "res/gdpr/title_gdpr.webp", 240, 0.72f * 800);
    s.put(popup ? "res/gdpr/content_notice.webp" : "res/gdpr/content_gdpr.webp", 240, 0.58f * 800);
    s.put("res/gdpr/learnmore.webp", 0.81f * 480, 0.46f * 800);
    if (popup) {
        s.put("res/gdpr/bt_yes.webp", 0.26f * 480, 0.34f * 800);
        s.put("res/gdpr/bt_no.webp", 0.74f * 480, 0.34f * 800);
    } else {
        s.put("res/gdpr/bt_agree_a.webp", 240, 0.34f * 800);
    }
}

void agree(Screen& s) {
    s.fill(rgb(0x282828));
    // The two boxes cover 500 to 800 and 100 to 400, which leaves a band of 100 for the check row
    // at 450 and another below for the row at 50.
    s.nine("agree/popup.png", 240, 650, 480, 300);
    s.nine("agree/popup.png", 240, 250, 480, 300);
    s.text("[필수] 서비스 이용약관", 240, 770, 20, rgb(0x000000), FontId::KoreanRegular);
    s.text("제1장 총칙", 240, 745, 20, rgb(0x000000), FontId::KoreanRegular);
    s.put("agree/notice_check_00.png", 240, 450);
    // The sum gives (70, 450), level with the first check row and drawn after it, so this picture
    // lies on top of that row.
    s.put("agree/notice_check_01.png", 240 - 220 + 50, 450 - 35 + 35);
    s.put("agree/notice_check_00.png", 240, 50);
}

void splash(Screen& s) {
    s.fill(pal::white);
    s.put("etc/CI_velmora.png", 240, 400);
}

}  // namespace

void writePreviews(const std::filesystem::path& content, const std::filesystem::path& outDir) {
    std::filesystem::create_directories(outDir);
    // A plain function pointer is enough because the lambdas capture nothing; they are there to
    // fix the extra argument of ingame, giftPopups and consent. The name becomes the output file
    // name, so it must be unique.
    const std::pair<const char*, void (*)(Screen&)> screens[] = {
        {"ingame", [](Screen& s) { ingame(s, false); }},
        {"ingame_versus", [](Screen& s) { ingame(s, true); }},
        {"main_menu", mainMenu},
        {"stage_select", stageSelect},
        {"result_normal", resultNormal},
        {"result_challenge", resultChallenge},
        {"result_versus", resultVersusWin},
        {"popup_pause", pausePopup},
        {"popup_option", optionPopup},
        {"popup_daily", [](Screen& s) { giftPopups(s, 0); }},
        {"popup_free", [](Screen& s) { giftPopups(s, 1); }},
        {"popup_shop", [](Screen& s) { giftPopups(s, 2); }},
        {"notice_exit", notices},
        {"slide_menu", slideMenu},
        {"versus_intro", versusIntro},
        {"versus_waiting", waiting},
        {"consent_scene", [](Screen& s) { consent(s, false); }},
        {"consent_popup", [](Screen& s) { consent(s, true); }},
        {"agree", agree},
        {"splash", splash},
    };
    for (const auto& [name, build] : screens) {
        // A new screen for each entry keeps drawings from leaking into the next one, at the price
        // of loading shared pictures again.
        Screen s(content);
        build(s);
        s.save(outDir / (std::string(name) + ".png"));
    }
}

}  // namespace assetgen
