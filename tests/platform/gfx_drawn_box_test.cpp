// The drawn box of an image's cell: the smallest box outside which every
// pixel has alpha 0, which a turned sprite's draw samples alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gfx_shared.h"

namespace {

constexpr int SHEET_W = 12, SHEET_H = 9;
constexpr uint32_t CLEAR_RED = 0x00ff0000u;  // colour, but alpha 0: not drawn

struct Sheet {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(SHEET_W * SHEET_H, CLEAR_RED);
    void set(int x, int y, uint32_t pixel) { pixels[y * SHEET_W + x] = pixel; }
};

// The drawn box of a cell of the sheet, asked for with a new record.
SDL_Rect box_of(const Sheet& sheet, const SDL_Rect& cell, bool opaque, SDL_Rect* record) {
    *record = SDL_Rect{0, 0, -1, -1};
    const GfxImageView view = {nullptr, cell, SHEET_W, SHEET_H, opaque, record};
    return gfx_drawn_box(view, sheet.pixels.data() + cell.y * SHEET_W + cell.x, SHEET_W);
}

void expect_box(const SDL_Rect& box, int x, int y, int w, int h, const char* what) {
    EXPECT_EQ(box.x, x) << what;
    EXPECT_EQ(box.y, y) << what;
    EXPECT_EQ(box.w, w) << what;
    EXPECT_EQ(box.h, h) << what;
}

TEST(GfxDrawnBox, TheBoxHoldsEveryPixelAboveAlphaZeroAndNoMore) {
    const SDL_Rect cell = {2, 1, 8, 6};  // sheet columns 2-9, rows 1-6
    SDL_Rect record;
    Sheet sheet;
    expect_box(box_of(sheet, cell, false, &record), 0, 0, 0, 0, "all clear");
    sheet.set(5, 3, 0x01000000u);  // the faintest alpha counts
    expect_box(box_of(sheet, cell, false, &record), 3, 2, 1, 1, "one pixel");
    sheet.set(2, 6, 0xff123456u);  // the cell's bottom-left corner
    sheet.set(9, 1, 0x80654321u);  // its top-right corner
    expect_box(box_of(sheet, cell, false, &record), 0, 0, 8, 6, "corners");
    Sheet margins;
    margins.set(4, 2, 0xff000000u);
    margins.set(7, 5, 0x10ffffffu);
    margins.set(6, 4, 0xff00ff00u);
    // Neighbours outside the cell, in the sheet, do not count.
    margins.set(1, 1, 0xffffffffu);
    margins.set(10, 6, 0xffffffffu);
    margins.set(5, 0, 0xffffffffu);
    margins.set(5, 7, 0xffffffffu);
    expect_box(box_of(margins, cell, false, &record), 2, 1, 4, 4, "inner box");
    expect_box(record, 2, 1, 4, 4, "kept in the record");
}

TEST(GfxDrawnBox, AnOpaqueTextureIsWholeAndAKnownBoxIsNotLookedForAgain) {
    const SDL_Rect cell = {0, 0, SHEET_W, SHEET_H};
    SDL_Rect record;
    const Sheet clear;
    expect_box(box_of(clear, cell, true, &record), 0, 0, SHEET_W, SHEET_H, "opaque texture");
    Sheet sheet;
    sheet.set(3, 3, 0xff000000u);
    expect_box(box_of(sheet, cell, false, &record), 3, 3, 1, 1, "first ask");
    const GfxImageView view = {nullptr, cell, SHEET_W, SHEET_H, false, &record};
    expect_box(gfx_drawn_box(view, clear.pixels.data(), SHEET_W), 3, 3, 1, 1, "kept: the pixels never change");
}

}  // namespace
