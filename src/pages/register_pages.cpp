#include "pages/register_pages.hpp"

#include "pages/page_1.hpp"

namespace book {

// Each page module of the book is added here with `pages.add(pageModulePath(id), factory)`.
void registerPages(PageRegistry& pages) {
  pages.add(pageModulePath("1"),
            [](const PageServices& services) { return std::make_unique<Page1>(services); });
}

}  // namespace book
