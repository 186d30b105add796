#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace platform {

// How a draw is combined with what is under it.
struct Blend {
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  bool premultiplied = false;  // colours must come multiplied by alpha
};

// The SDL blend for an object's blend mode ("", "add", "multiply", "screen"). A source whose
// colours are already multiplied by alpha (a snapshot's texture) asks for that. SDL's software
// renderer knows only SDL's fixed modes, so there "screen" becomes "add".
Blend blendFor(const std::string& mode, bool premultipliedSource, bool software);
// Whether a clear colour leaves what lies below as it is: under a multiplying blend it still
// darkens it, under the others it does not.
bool clearLeavesBelow(const Blend& blend);
// Whether an opaque colour drawn with the blend leaves nothing of what lies below.
bool opaqueHidesBelow(SDL_BlendMode mode);
// Whether draws with the blend, drawn into a clear texture that is then laid over a picture
// with premultiplied alpha, give the picture they give drawn onto it straight: over does;
// multiply and screen read what lies below, and add, clamped at white, gives another picture
// where a draw over it lets some of what lies below through.
bool composesInLayers(SDL_BlendMode mode);

}  // namespace platform
