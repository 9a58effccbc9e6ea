// The window's size in pixels, and the play field's view: the window's top
// 640 x 420, above the status board.
#pragma once

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int VIEW_WIDTH = SCREEN_WIDTH;
constexpr int VIEW_HEIGHT = 420;
