#pragma once

#include "framework/overlays.hpp"
#include "pages/page_module.hpp"

namespace book {

// Registers every page module of the book under its module path ("pages.page_1",
// "pages.page_cover"). The book calls it once, when it is made.
void registerPages(PageRegistry& pages);

// Registers every overlay scene of the book under its module path ("pages.overlay_pgate").
void registerOverlays(Overlays& overlays);

}  // namespace book
