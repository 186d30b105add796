#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "framework/anchorgroups.hpp"
#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "framework/spinetrigger.hpp"
#include "framework/stage_record.hpp"
#include "framework/text_request.hpp"
#include "lang/textimg.hpp"
#include "platform/display/display.hpp"
#include "platform/platform.hpp"
#include "platform/runtime/lifetime.hpp"
#include "platform/runtime/runtime.hpp"

namespace book {

using Registry = std::map<std::string, platform::ObjectPtr>;
// Layer key to layer; owned by the caller and shared by the calls it is handed to.
using GroupTable = std::map<std::string, platform::GroupPtr>;

struct CreateParams {
  const StageList& list;
  GroupTable& group;
  platform::GroupPtr pageGroup;        // receives the layers made; handed to the text renderers
  std::optional<std::string> imgMode;  // the list's name, logged
  std::optional<std::string> suffix;   // takes the place of "@2" in the image-set suffix
};

// A fault of a stage list: names the list (or the record's position) and the record.
class StageListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Builds screens from stage lists into the one object registry, and carries the touch
// convention of the book: an object's `dispatch` names a global event or a function. The
// objects of the kinds are made by the builders of stage_kinds; Plist works through the
// list, makes the layers, anchors, registers and makes the objects touchable.
class Plist {
 public:
  // The renderer, when there is one, lets outlined texts be saved as images.
  Plist(platform::Display& display, platform::Runtime& runtime, platform::Log& log, Gal& gal,
        const Device& device, platform::Renderer* renderer = nullptr);
  Plist(platform::Platform& platform, Gal& gal, const Device& device)
      : Plist(platform.display, platform.runtime, platform.log, gal, device,
              platform.renderer.get()) {}

  // Builds the list and returns the registry. Throws StageListError at a faulty record; the
  // records before it stay built and registered.
  Registry& createObj(const CreateParams& params);
  // Stops every registered skeleton and removes every registered object.
  void dispose();
  // Switches the touch listener on or off for one object, or for every object with a
  // dispatch inside a group.
  void enable(const platform::ObjectPtr& target, bool flag);
  void addEvent(const platform::ObjectPtr& object);
  void removeEvent(const platform::ObjectPtr& object);
  // The shared touch listener.
  bool onTouch(platform::TouchEvent& touch);
  Registry& registry() { return registry_; }
  // The skeleton module of "spine" records, for pages that stop a skeleton themselves.
  Spinetrigger& spinetrigger() { return spinetrigger_; }
  // Drops one entry; its object stays where it is.
  void clearEntry(const std::string& name) { registry_.erase(name); }
  void printImg(const Registry& registry);

  // The renderers that "text" records go to: text-table lines, and marked-up files.
  void setTextRenderers(std::unique_ptr<TextRenderer> table, std::unique_ptr<TextRenderer> multi);

 private:
  // The state of one createObj call.
  struct Build {
    const CreateParams& params;
    platform::GroupPtr layer;  // the current layer; none until a record names one
    std::size_t index = 0;     // position of the record being built, from 1
    std::string suffix;        // the image-set suffix of this call
  };

  platform::Display& display_;
  platform::Runtime& runtime_;
  platform::Log& log_;
  Gal& gal_;
  const Device& device_;
  Anchorgroups anchorgroups_;
  Spinetrigger spinetrigger_;
  Textimg textimg_;
  std::unique_ptr<TextRenderer> textmodule_;
  std::unique_ptr<TextRenderer> textmultiline_;
  Registry registry_;
  platform::Lifetime lifetime_;

  platform::GroupPtr layerFor(Build& build, const std::string& key);
  void buildRecord(Build& build, const StageRecord& record);
  void buildSpine(Build& build, const StageRecord& record);
  void applyLayerKeys(Build& build, const StageRecord& record);
  std::string imageSuffix(const CreateParams& params) const;
  static StageListError fault(const Build& build, const StageRecord& record,
                              const std::string& message);
};

}  // namespace book
