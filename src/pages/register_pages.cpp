#include "pages/register_pages.hpp"

#include "pages/page_cover.hpp"

namespace book {

// Each page module of the book is added here with `pages.add(pageModulePath(id), factory)`.
void registerPages(PageRegistry& pages) {
  pages.add(pageModulePath("cover"),
            [](const PageServices& services) { return std::make_unique<PageCover>(services); });
}

}  // namespace book
