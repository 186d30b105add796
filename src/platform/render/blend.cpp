/*
 * Turns blend mode names into SDL blend modes and answers how a mode treats what lies below.
 * Custom modes are composed anew at each call; SDL gives equal values for equal factors, so they
 * can be compared.
 */
#include "platform/render/blend.hpp"

namespace platform {

namespace {

SDL_BlendMode premultipliedOver() {
  // The source colour already carries its alpha: white at half alpha arrives as 0.5, and over 0.4
  // gives 0.5 + 0.4 * 0.5 = 0.7.
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// 1 - (1 - src)(1 - dst) = src (1 - dst) + dst, with src multiplied by its alpha.
SDL_BlendMode screen() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

}  // namespace

Blend blendFor(const std::string& mode, bool premultipliedSource, bool software) {
  // A named mode wins over premultipliedSource; an unknown name is drawn as plain over.
  if (mode == "add") return {SDL_BLENDMODE_ADD, false};
  if (mode == "multiply") return {SDL_BLENDMODE_MUL, false};
  if (mode == "screen") return software ? Blend{SDL_BLENDMODE_ADD, false} : Blend{screen(), true};
  if (premultipliedSource && !software) return {premultipliedOver(), true};
  return {SDL_BLENDMODE_BLEND, false};
}

bool clearLeavesBelow(const Blend& blend) {
  return blend.mode != SDL_BLENDMODE_MUL;
}

bool opaqueHidesBelow(SDL_BlendMode mode) {
  return mode == SDL_BLENDMODE_NONE || mode == SDL_BLENDMODE_BLEND || mode == premultipliedOver();
}

bool composesInLayers(SDL_BlendMode mode) {
  // SDL_BLENDMODE_NONE is left out: its clear pixels would replace the picture when drawn
  // straight, but show it through a layer.
  return mode == SDL_BLENDMODE_BLEND || mode == premultipliedOver();
}

}  // namespace platform
