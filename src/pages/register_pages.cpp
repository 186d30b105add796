/*
 * Ties the names of pages and overlays to the classes that implement them. Nothing is built here:
 * each entry stores a factory, and a page's factory runs when PageRegistry::load first asks for
 * its path. The services are handed over at that moment, so the factories capture nothing. A new
 * page or overlay needs its header above and an entry in the matching function.
 */
#include "pages/register_pages.hpp"

#include "pages/activities/overlay_slide2.hpp"
#include "pages/activities/overlay_voice.hpp"
#include "pages/activities/page_fguide.hpp"
#include "pages/activities/page_interact.hpp"
#include "pages/home/page_cover.hpp"
#include "pages/menus/overlay_credits.hpp"
#include "pages/menus/overlay_discover.hpp"
#include "pages/menus/overlay_help.hpp"
#include "pages/menus/overlay_lang.hpp"
#include "pages/menus/overlay_pages.hpp"
#include "pages/menus/overlay_pgate.hpp"
#include "pages/menus/overlay_vantle.hpp"
#include "pages/story/page_1.hpp"
#include "pages/story/page_10.hpp"
#include "pages/story/page_11.hpp"
#include "pages/story/page_12.hpp"
#include "pages/story/page_13.hpp"
#include "pages/story/page_14.hpp"
#include "pages/story/page_15.hpp"
#include "pages/story/page_16.hpp"
#include "pages/story/page_17.hpp"
#include "pages/story/page_18.hpp"
#include "pages/story/page_19.hpp"
#include "pages/story/page_2.hpp"
#include "pages/story/page_20.hpp"
#include "pages/story/page_21.hpp"
#include "pages/story/page_3.hpp"
#include "pages/story/page_4.hpp"
#include "pages/story/page_5.hpp"
#include "pages/story/page_6.hpp"
#include "pages/story/page_7.hpp"
#include "pages/story/page_8.hpp"
#include "pages/story/page_9.hpp"

namespace book {

// Each page module of the book is added here with `pages.add(pageModulePath(id), factory)`.
void registerPages(PageRegistry& pages) {
  // The path built here is "pages.page_cover". load finds a page by exactly this text and returns
  // null for a path without an entry. The returned pointer converts to a PageModule pointer, so
  // the class must derive from PageModule.
  pages.add(pageModulePath("cover"),
            [](const EngineServices& services) { return std::make_unique<PageCover>(services); });
  // Story pages go by their plain number, without leading zeros: "1" gives "pages.page_1". The
  // numbers run to 21, the count of cells in the page grid, so each thumbnail has a module to turn
  // to.
  pages.add(pageModulePath("1"),
            [](const EngineServices& services) { return std::make_unique<Page1>(services); });
  pages.add(pageModulePath("2"),
            [](const EngineServices& services) { return std::make_unique<Page2>(services); });
  pages.add(pageModulePath("3"),
            [](const EngineServices& services) { return std::make_unique<Page3>(services); });
  pages.add(pageModulePath("4"),
            [](const EngineServices& services) { return std::make_unique<Page4>(services); });
  pages.add(pageModulePath("5"),
            [](const EngineServices& services) { return std::make_unique<Page5>(services); });
  pages.add(pageModulePath("6"),
            [](const EngineServices& services) { return std::make_unique<Page6>(services); });
  pages.add(pageModulePath("7"),
            [](const EngineServices& services) { return std::make_unique<Page7>(services); });
  pages.add(pageModulePath("8"),
            [](const EngineServices& services) { return std::make_unique<Page8>(services); });
  pages.add(pageModulePath("9"),
            [](const EngineServices& services) { return std::make_unique<Page9>(services); });
  pages.add(pageModulePath("10"),
            [](const EngineServices& services) { return std::make_unique<Page10>(services); });
  pages.add(pageModulePath("11"),
            [](const EngineServices& services) { return std::make_unique<Page11>(services); });
  pages.add(pageModulePath("12"),
            [](const EngineServices& services) { return std::make_unique<Page12>(services); });
  pages.add(pageModulePath("13"),
            [](const EngineServices& services) { return std::make_unique<Page13>(services); });
  pages.add(pageModulePath("14"),
            [](const EngineServices& services) { return std::make_unique<Page14>(services); });
  pages.add(pageModulePath("15"),
            [](const EngineServices& services) { return std::make_unique<Page15>(services); });
  pages.add(pageModulePath("16"),
            [](const EngineServices& services) { return std::make_unique<Page16>(services); });
  pages.add(pageModulePath("17"),
            [](const EngineServices& services) { return std::make_unique<Page17>(services); });
  pages.add(pageModulePath("18"),
            [](const EngineServices& services) { return std::make_unique<Page18>(services); });
  pages.add(pageModulePath("19"),
            [](const EngineServices& services) { return std::make_unique<Page19>(services); });
  pages.add(pageModulePath("20"),
            [](const EngineServices& services) { return std::make_unique<Page20>(services); });
  // The grid's last cell leads here. A page 22 would need more than an entry:
  // PageGridLayout::kCells limits both the thumbnails made and the page numbers a tap accepts.
  pages.add(pageModulePath("21"),
            [](const EngineServices& services) { return std::make_unique<Page21>(services); });
  // This page and the next have words for ids, so no thumbnail leads to them: the names in the
  // grid are numbers.
  pages.add(pageModulePath("fguide"),
            [](const EngineServices& services) { return std::make_unique<PageFguide>(services); });
  pages.add(pageModulePath("interact"), [](const EngineServices& services) {
    return std::make_unique<PageInteract>(services);
  });
}

namespace {

// Overlay cannot be deduced from the arguments, so the caller spells it out. The class needs a
// constructor that takes the engine services.
template <class Overlay>
void addOverlay(Overlays& overlays, const std::string& name) {
  overlays.add(overlayPath(name),
               [](const EngineServices& services) { return std::make_unique<Overlay>(services); });
}

}  // namespace

// The names must match those used to open the overlays, since both sides turn them into a path
// with overlayPath. The overlay classes pass the same name to their base, as OverlayLang does with
// "lang", so a rename has to be made in both places.
void registerOverlays(Overlays& overlays) {
  addOverlay<OverlayPgate>(overlays, "pgate");
  addOverlay<OverlayLang>(overlays, "lang");
  addOverlay<OverlayPages>(overlays, "pages");
  addOverlay<OverlayCredits>(overlays, "credits");
  addOverlay<OverlayHelp>(overlays, "help");
  // The parental gate shows this overlay by the page name it was given, so the name here must stay
  // equal to the gate's kInformation.
  addOverlay<OverlayVantle>(overlays, "vantle");
  addOverlay<OverlayDiscover>(overlays, "discover");
  addOverlay<OverlaySlide2>(overlays, "slide2");
  addOverlay<OverlayVoice>(overlays, "voice");
}

}  // namespace book
