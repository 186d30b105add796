#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/engine_services.hpp"
#include "platform/display/object.hpp"

namespace book {

struct CreateArgs {
  platform::GroupPtr pageGroup;  // the scene's empty page group, at the back of the scene
};

// The contract between the page machine and every page of the book.
class PageModule {
 public:
  virtual ~PageModule() = default;

  // Builds the page into args.pageGroup and sets `part` anew; called at every visit.
  virtual void create(const CreateArgs& args) = 0;
  // Called 1 ms after the page is fully shown: loads the page's sounds and starts it.
  virtual void setup() = 0;
  // Called at the teardown, after the stashes are cancelled, before the HUD and the
  // object registry are cleared.
  virtual void dispose() {}

  // The page's parts, run in order by partPlay.
  std::vector<std::function<void()>> part;
  // false: no default HUD; the page sends "bookMark" itself.
  std::optional<bool> showBM;
};

// The module path of a page: "pages.page_" and its id.
std::string pageModulePath(const std::string& pageId);

// Page modules by module path. A module is made on its first use and kept for the run.
class PageRegistry {
 public:
  using Factory = std::function<std::unique_ptr<PageModule>(const EngineServices&)>;

  explicit PageRegistry(EngineServices services) : services_(services) {}

  void add(const std::string& path, Factory factory);
  // Forgets every module, so that tests can stand pages of their own in for the book's.
  void clear();
  // Forgets the factory under the path, so that a test can turn onto a page without a
  // module; a module already made stays.
  void remove(const std::string& path);
  bool has(const std::string& path) const;
  // The module under the path, made now if it was not yet; null when none is registered.
  PageModule* load(const std::string& path);

 private:
  EngineServices services_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<PageModule>> loaded_;
};

}  // namespace book
