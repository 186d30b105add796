/*
 * Holds the colour schemes that pages look up by name. Two builders expand a few colours into full
 * slot lists, one for the large bird and one for the gull, so a scheme is only a name and the
 * colours that vary. The table is built once, on first use, and lookups return pointers into it.
 */
#include "presets/spine_schemes.hpp"

namespace book {

namespace {

// Turns 0 to 255 components into the 0 to 1 range, so 240 becomes about 0.941. The divisor is a
// double because integer division would give 0 for everything below 255. There is no fourth
// component, so alpha counts as 1.
std::vector<double> rgb(int r, int g, int b) {
  return {r / 255.0, g / 255.0, b / 255.0};
}

// The large bird: its plumage (body, breast, head, closed eye, socket, tail and wing), its
// feathers, and the parts every bird shares.
Scheme bird(const std::vector<double>& plumage, const std::vector<double>& feathers) {
  // These two colours, like the shadow, open eye and wattle, are the same in every bird scheme;
  // changing one here changes them all.
  auto legs = rgb(57, 54, 54), beak = rgb(229, 220, 168);
  return {{"shadow", rgb(69, 70, 22)},
          {"zeko_big/body", plumage},
          {"zeko_big/breast", plumage},
          {"zeko_big/head", plumage},
          {"zeko_big/beak_low", beak},
          {"zeko_big/beak_top", beak},
          {"zeko_big/eye_closed", plumage},
          {"zeko_big/eye_open", rgb(95, 80, 69)},
          {"zeko_big/wattle", rgb(250, 186, 80)},
          {"zeko_big/leg_top2", legs},
          {"zeko_big/leg_low2", legs},
          {"zeko_big/leg_top", legs},
          {"zeko_big/socket", plumage},
          {"zeko_big/leg_low", legs},
          {"zeko_big/tail1", plumage},
          {"zeko_big/feathers", feathers},
          {"zeko_big/wing", plumage}};
}

// One colour covers the body and all four wing slots.
Scheme gull(const std::vector<double>& color) {
  return {{"seagull1/body", color},
          {"seagull1/wingl1", color},
          {"seagull1/wingl2", color},
          {"seagull1/wingr1", color},
          {"seagull1/wingr2", color}};
}

}  // namespace

const std::map<std::string, Scheme>& spineSchemes() {
  // Being static, the map lives until the program ends, which keeps returned references and
  // pointers valid between calls.
  static const std::map<std::string, Scheme> schemes{
      {"albino", bird(rgb(240, 240, 240), rgb(210, 210, 210))},
      {"page1", bird(rgb(46, 37, 29), rgb(63, 73, 56))},
      {"gull1", gull(rgb(103, 135, 102))},
      // Stand-ins: the book's own colours for these pages come with its skeleton files.
      {"page2", bird(rgb(52, 42, 32), rgb(70, 82, 60))},
      {"page3", bird(rgb(58, 46, 35), rgb(76, 88, 64))},
      {"page5", bird(rgb(44, 36, 30), rgb(60, 70, 58))},
      {"page7", bird(rgb(64, 50, 38), rgb(82, 92, 66))},
      {"page8", bird(rgb(54, 44, 36), rgb(72, 84, 66))},
      {"page9", bird(rgb(40, 34, 28), rgb(56, 66, 52))},
      {"page10", bird(rgb(70, 56, 42), rgb(88, 98, 70))},
      {"page10b", bird(rgb(36, 30, 26), rgb(52, 60, 48))},
      {"page11", bird(rgb(50, 40, 30), rgb(66, 78, 58))},
      {"page13", bird(rgb(62, 48, 36), rgb(80, 90, 62))},
      {"page14", bird(rgb(46, 40, 34), rgb(62, 74, 60))},
      {"page17", bird(rgb(56, 44, 34), rgb(74, 84, 62))},
      {"page18", bird(rgb(48, 38, 30), rgb(64, 76, 56))},
  };
  return schemes;
}

const Scheme* findScheme(const std::string& name) {
  // This must stay a reference: with a copy, the returned pointer would point into a local map
  // that dies on return.
  const auto& schemes = spineSchemes();
  auto it = schemes.find(name);
  return it == schemes.end() ? nullptr : &it->second;
}

}  // namespace book
