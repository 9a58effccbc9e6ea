// The text libraries (SDL2_ttf and fontconfig), loaded at run time rather
// than linked: the first frames draw pictures only, and mapping these
// libraries and what they bring (freetype, harfbuzz, glib...) before main
// would delay them. Shared between the platform layer's own files only.
#pragma once

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

// Every function of the two libraries the platform calls, typed from their
// prototypes.
// clang-format off
#define ZORVATH_TTF_FUNCTIONS(F) \
    F(TTF_Init)                  \
    F(TTF_Quit)                  \
    F(TTF_WasInit)               \
    F(TTF_OpenFont)              \
    F(TTF_CloseFont)             \
    F(TTF_SetFontStyle)          \
    F(TTF_RenderUTF8_Blended)    \
    F(TTF_RenderUTF8_Solid)      \
    F(TTF_SizeUTF8)
#define ZORVATH_FONTCONFIG_FUNCTIONS(F) \
    F(FcInit)                           \
    F(FcFini)                           \
    F(FcNameParse)                      \
    F(FcConfigSubstitute)               \
    F(FcDefaultSubstitute)              \
    F(FcFontMatch)                      \
    F(FcPatternGetString)               \
    F(FcPatternGetCharSet)              \
    F(FcCharSetHasChar)                 \
    F(FcPatternDestroy)
// clang-format on

#define ZORVATH_TEXT_FUNCTION_FIELD(name) decltype(&::name) name;
struct TextLibraries {
    ZORVATH_TTF_FUNCTIONS(ZORVATH_TEXT_FUNCTION_FIELD)
    ZORVATH_FONTCONFIG_FUNCTIONS(ZORVATH_TEXT_FUNCTION_FIELD)
};
#undef ZORVATH_TEXT_FUNCTION_FIELD

// Begins the load on a thread of its own (the libraries, their functions,
// TTF_Init and the search for the font), unless it has begun already this
// session. sys_process_messages calls it in every frame after the first
// picture was shown.
void platform_begin_text_libraries();
// The load done now, or waited for when it runs (sys_complete_start_up).
void platform_finish_text_libraries();

// Waits for the load, doing it here when it has not begun. The table once
// every function was found and TTF_Init succeeded, else null (text draws
// nothing; why is said once on standard error). Null too while no window is
// open: text needs a session.
const TextLibraries* platform_text_libraries();

// The font file the search chose ("" when the system has none); only after
// platform_text_libraries() gave a table.
const char* platform_text_font_path();

// sys_end: waits for a running load, then quits SDL2_ttf. The next session
// begins a load of its own (the libraries stay mapped).
void platform_end_text_libraries();
