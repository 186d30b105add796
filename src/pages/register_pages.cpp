#include "pages/register_pages.hpp"

namespace book {

// Each page module of the book is added here with `pages.add(pageModulePath(id), factory)`.
void registerPages(PageRegistry& /*pages*/) {}

}  // namespace book
