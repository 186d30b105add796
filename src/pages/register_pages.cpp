#include "pages/register_pages.hpp"

#include "pages/overlay_discover.hpp"
#include "pages/page_cover.hpp"

namespace book {

// Each page module of the book is added here with `pages.add(pageModulePath(id), factory)`.
void registerPages(PageRegistry& pages) {
  pages.add(pageModulePath("cover"),
            [](const PageServices& services) { return std::make_unique<PageCover>(services); });
}

}  // namespace book

namespace book {

// Each overlay of the book is added here with `overlays.add(overlayPath(name), factory)`.
void registerOverlays(Overlays& overlays) {
  overlays.add(overlayPath("discover"), [](const OverlayServices& services) {
    return std::make_unique<OverlayDiscover>(services);
  });
}

}  // namespace book
