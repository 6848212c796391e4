// Versus play: gauges, the intro panels, judgement marks and the small count digits.
#include "Pack.h"
#include "Style.h"

#include <string>

namespace assetgen {

// Only queues painters on the pack; no pixel is drawn until a job's make function is called.
void addMulti(Pack& pack) {
    pack.image("multi/gage00.png", 112, 22, [](Canvas& c) {
        c.fillRoundRect(0, 0, 112, 22, 11, pal::navyDeep);
        c.fillRoundRect(3, 3, 106, 16, 8, rgb(0x3A4670));
        // Inset by half the stroke on each side: 0.75 + 110.5 + 0.75 = 112, the full width. The
        // radius shrinks by the same 0.75.
        c.strokeRoundRect(0.75f, 0.75f, 110.5f, 20.5f, 10.25f, 1.5f, rgb(0xFFFFFF, 0.5f));
    });
    // Same size as the frame: the fill is scaled from its left end.
    pack.image("multi/gage01.png", 112, 22, [](Canvas& c) {
        c.fillRoundRect(3, 3, 106, 16, 8, Paint::vertical(3, rgb(0x8EF0C8), 19, pal::mint));
        c.fillRoundRect(6, 4.5f, 100, 5, 2.5f, rgb(0xFFFFFF, 0.45f));
    });
    for (int d = 0; d <= 9; ++d) {
        // The digit is captured by value because the painter runs after this loop has ended.
        pack.image("multi/num_s0" + std::to_string(d) + ".png", 12, 16, [d](Canvas& c) {
            label(c, std::to_string(d), 6, 8, 15, pal::white, FontId::SansBold, 2.5f, pal::navyDeep);
        });
    }
    // Index 10 is the slash between two counts. The wider dark line goes first and leaves a rim of
    // (4.5 - 2.0) / 2 = 1.25 on each side.
    pack.image("multi/num_s10.png", 12, 16, [](Canvas& c) {
        c.line(8.5f, 2.5f, 3.5f, 13.5f, 4.5f, pal::navyDeep);
        c.line(8.5f, 2.5f, 3.5f, 13.5f, 2.0f, pal::white);
    });
    pack.image("multi/info.png", 200, 200, [](Canvas& c) {
        card(c, 6, 6, 188, 186, 28, Paint::vertical(6, rgb(0x3A4B82), 192, pal::navyDeep), rgb(0xFFFFFF, 0.85f), 3);
        // A well behind the flag.
        c.fillRoundRect(50, 38, 100, 64, 14, rgb(0x000000, 0.22f));
        c.fillRoundRect(30, 104, 140, 60, 14, rgb(0xFFFFFF, 0.07f));
    });
    pack.image("multi/vs.png", 90, 80, [](Canvas& c) {
        // The larger star is painted first, so its outer edge shows as a border round the gold
        // one.
        c.fillPolygon(starPoints(45, 40, 40, 28, 10), pal::coralDeep);
        c.fillPolygon(starPoints(45, 40, 34, 24, 10), pal::gold);
        titleText(c, "VS", 45, 41, 38, pal::white, rgb(0xFFE7A8), pal::navyDeep, 6);
    });
    pack.image("multi/o.png", 50, 50, [](Canvas& c) {
        c.strokeCircle(25, 25, 17, 8, rgb(0xFFFFFF, 0.9f));
        c.strokeCircle(25, 25, 17, 5, pal::mint);
    });
    pack.image("multi/x.png", 50, 50, [](Canvas& c) {
        // Both white strokes are finished before the red ones start; drawing one arm at a time
        // would lay the second arm's white edge across the first arm.
        for (int pass = 0; pass < 2; ++pass) {
            const float t = pass == 0 ? 9.0f : 6.0f;
            const Color col = pass == 0 ? rgb(0xFFFFFF, 0.9f) : rgb(0xE8433A);
            c.line(12, 12, 38, 38, t, col);
            c.line(12, 38, 38, 12, t, col);
        }
    });
    // The opponent's correct cells: a soft tint in the opponent's colour.
    pack.image("multi/multi_o.png", 50, 50, [](Canvas& c) {
        c.fillRoundRect(2, 2, 46, 46, 8, rgb(0xF59A3E, 0.55f));
        c.strokeCircle(25, 25, 12, 4, rgb(0xFFFFFF, 0.9f));
    });
}

}  // namespace assetgen
