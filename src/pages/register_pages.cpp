#include "pages/register_pages.hpp"

#include "pages/home/page_cover.hpp"
#include "pages/menus/overlay_credits.hpp"
#include "pages/menus/overlay_discover.hpp"
#include "pages/menus/overlay_help.hpp"
#include "pages/menus/overlay_lang.hpp"
#include "pages/menus/overlay_pages.hpp"
#include "pages/menus/overlay_pgate.hpp"
#include "pages/menus/overlay_vantle.hpp"
#include "pages/story/page_1.hpp"
#include "pages/story/page_2.hpp"
#include "pages/story/page_3.hpp"
#include "pages/story/page_4.hpp"
#include "pages/story/page_20.hpp"
#include "pages/story/page_21.hpp"

namespace book {

// Each page module of the book is added here with `pages.add(pageModulePath(id), factory)`.
void registerPages(PageRegistry& pages) {
  pages.add(pageModulePath("cover"),
            [](const EngineServices& services) { return std::make_unique<PageCover>(services); });
  pages.add(pageModulePath("1"),
            [](const EngineServices& services) { return std::make_unique<Page1>(services); });
  pages.add(pageModulePath("2"),
            [](const EngineServices& services) { return std::make_unique<Page2>(services); });
  pages.add(pageModulePath("3"),
            [](const EngineServices& services) { return std::make_unique<Page3>(services); });
  pages.add(pageModulePath("4"),
            [](const EngineServices& services) { return std::make_unique<Page4>(services); });
  pages.add(pageModulePath("20"),
            [](const EngineServices& services) { return std::make_unique<Page20>(services); });
  pages.add(pageModulePath("21"),
            [](const EngineServices& services) { return std::make_unique<Page21>(services); });
}

namespace {

template <class Overlay>
void addOverlay(Overlays& overlays, const std::string& name) {
  overlays.add(overlayPath(name),
               [](const EngineServices& services) { return std::make_unique<Overlay>(services); });
}

}  // namespace

void registerOverlays(Overlays& overlays) {
  addOverlay<OverlayPgate>(overlays, "pgate");
  addOverlay<OverlayLang>(overlays, "lang");
  addOverlay<OverlayPages>(overlays, "pages");
  addOverlay<OverlayCredits>(overlays, "credits");
  addOverlay<OverlayHelp>(overlays, "help");
  addOverlay<OverlayVantle>(overlays, "vantle");
  addOverlay<OverlayDiscover>(overlays, "discover");
}

}  // namespace book
