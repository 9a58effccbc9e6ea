// The program's entry: the game itself starts in WinMain.
#include "scenes/game_loop.h"

int main() { return WinMain(nullptr, nullptr, nullptr, 0); }
