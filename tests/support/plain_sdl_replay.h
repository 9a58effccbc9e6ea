// The game's draw calls as written down by the platform's draw log, replayed
// in plain SDL: a window, a renderer, a 640x480 target and copies of the same
// textures, as a program without the game's platform layer would draw them.
// Shared by the real-frame bench (its reference) and the test that shows the
// replay draws the game's picture.
#pragma once

#include <SDL.h>

#include <unordered_map>

#include "platform/test_hooks.h"

// Rebuilds the game's picture from a draw log with direct SDL calls on a renderer of its own. The
// calls go in order: open, then copy_textures for a log, then replay of that log, then present if
// the window should show it, and close at the end. Textures belong to one renderer, so the map
// pairs each game texture with a copy made for this one. replay draws into the 640x480 target, and
// present then puts that target on the window.
struct PlainSdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    std::unordered_map<SDL_Texture*, SDL_Texture*> textures;  // the game's to ours

    bool open() {
        window = SDL_CreateWindow("plain reference", 0, 0, 640, 480, 0);
        renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
        target = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 640, 480)
                          : nullptr;
        // A false result may leave the window or the renderer made; close copes with either, since
        // it tests each handle.
        return target != nullptr;
    }
    // Textures go before the renderer because destroying an SDL renderer also frees the textures
    // made with it. Nulled handles and an emptied map let close run twice, or open run again
    // afterwards.
    void close() {
        for (auto& entry : textures) SDL_DestroyTexture(entry.second);
        textures.clear();
        if (target) SDL_DestroyTexture(target);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        target = nullptr;
        renderer = nullptr;
        window = nullptr;
    }
    void copy_textures(const RecordedDraw* log, int count) {
        for (int i = 0; i < count; ++i) {
            SDL_Texture* theirs = log[i].texture;
            // A texture used by many draws is copied once, at its first sight, and later logs
            // reuse that copy until close. Boxes may carry no texture, hence the null test.
            if (theirs && !textures.count(theirs)) textures[theirs] = platform_test_copy_texture(theirs, renderer);
        }
    }
    void replay(const RecordedDraw* log, int count) {
        // Needed on each replay, because present leaves the window as the render target.
        SDL_SetRenderTarget(renderer, target);
        SDL_RenderSetClipRect(renderer, nullptr);
        bool clip_on = false;
        SDL_Rect clip = {0, 0, 0, 0};
        for (int i = 0; i < count; ++i) {
            const RecordedDraw& draw = log[i];
            const SDL_Rect wanted = {draw.clip[0], draw.clip[1], draw.clip[2], draw.clip[3]};
            // The clip is set only when it differs from the one in force. While clipping is off, a
            // changed rectangle alone does not count, so draws without a clip cause no calls.
            if ((draw.clip_on != 0) != clip_on || (clip_on && !SDL_RectEquals(&wanted, &clip))) {
                clip_on = draw.clip_on != 0;
                clip = wanted;
                SDL_RenderSetClipRect(renderer, clip_on ? &clip : nullptr);
            }
            if (draw.kind == RECORDED_FILLED_BOX || draw.kind == RECORDED_BOX) {
                // The casts cut towards zero: a target x of 10.7 becomes 10, and -0.5 becomes 0.
                const SDL_Rect box = {static_cast<int>(draw.target[0]), static_cast<int>(draw.target[1]),
                                      static_cast<int>(draw.target[2]), static_cast<int>(draw.target[3])};
                SDL_SetRenderDrawBlendMode(renderer, static_cast<SDL_BlendMode>(draw.blend));
                SDL_SetRenderDrawColor(renderer, draw.r, draw.g, draw.b, draw.a);
                if (draw.kind == RECORDED_FILLED_BOX)
                    SDL_RenderFillRect(renderer, &box);
                else
                    SDL_RenderDrawRect(renderer, &box);
                continue;
            }
            // copy_textures must have seen this log first: a texture without a copy comes back
            // null and its draw is skipped.
            SDL_Texture* texture = textures[draw.texture];
            if (!texture) continue;
            set_texture_state(texture, draw);
            const SDL_Rect source = {draw.source[0], draw.source[1], draw.source[2], draw.source[3]};
            if (draw.kind == RECORDED_COPY) {
                const SDL_Rect place = {static_cast<int>(draw.target[0]), static_cast<int>(draw.target[1]),
                                        static_cast<int>(draw.target[2]), static_cast<int>(draw.target[3])};
                SDL_RenderCopy(renderer, texture, &source, &place);
            } else if (draw.kind == RECORDED_TURNED_COPY) {
                const SDL_FRect place = {draw.target[0], draw.target[1], draw.target[2], draw.target[3]};
                // The null centre turns the picture about the middle of its place, clockwise for
                // positive degrees.
                SDL_RenderCopyExF(renderer, texture, &source, &place, draw.degrees, nullptr,
                                  draw.mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            } else if (draw.kind == RECORDED_QUAD) {
                SDL_Vertex corners[4];
                for (int c = 0; c < 4; ++c) {
                    // SDL_RenderGeometry ignores the texture's colour and alpha modulation, so the
                    // tint has to travel in each vertex. The source rectangle is not used here;
                    // the texels pick the part of the texture.
                    corners[c] = SDL_Vertex{{draw.corners[2 * c], draw.corners[2 * c + 1]},
                                            {draw.r, draw.g, draw.b, draw.a},
                                            {draw.texels[2 * c], draw.texels[2 * c + 1]}};
                }
                // Two triangles share the diagonal from corner 0 to corner 2, so the corners must
                // run around the quad's edge, not across it.
                static const int order[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(renderer, texture, corners, 4, order, 6);
            }
        }
        // With batching the calls above may only have been queued; this sends them before replay
        // returns.
        SDL_RenderFlush(renderer);
    }
    // As the game's present: the target onto the window at 1:1.
    void present() {
        SDL_SetRenderTarget(renderer, nullptr);
        // Without blending the target's pixels replace the window's, whatever alpha the draws left
        // in them.
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, target, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    // With batching a new scale mode would reach the draws already queued: they are sent first.
    void set_texture_state(SDL_Texture* texture, const RecordedDraw& draw) {
        SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(draw.blend));
        SDL_SetTextureColorMod(texture, draw.r, draw.g, draw.b);
        SDL_SetTextureAlphaMod(texture, draw.a);
        const SDL_ScaleMode scale = draw.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        SDL_ScaleMode current;
        // A failed query leaves current unset, so the result is tested first. An unchanged mode
        // skips the flush, which keeps runs of like draws in one batch.
        if (SDL_GetTextureScaleMode(texture, &current) != 0 || current != scale) {
            SDL_RenderFlush(renderer);
            SDL_SetTextureScaleMode(texture, scale);
        }
    }
};
