#pragma once

#include <map>
#include <string>
#include <vector>

namespace book {

// One slot's colour: r, g, b or r, g, b, a, components 0 to 1 (alpha 1 when absent).
struct SchemeRow {
  std::string slot;
  std::vector<double> color;
};
using Scheme = std::vector<SchemeRow>;

// The colour schemes by name: the slot colours that recolour one skeleton file for the birds
// of different pages.
const std::map<std::string, Scheme>& spineSchemes();
// The scheme of that name; null when there is none.
const Scheme* findScheme(const std::string& name);

}  // namespace book
