#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "framework/device.hpp"
#include "framework/gal.hpp"
#include "platform/platform.hpp"

namespace book {

struct ListRequest {
  std::string list;
};
struct NarrationRequest {
  std::string name;
  std::optional<double> delay;
  std::function<void()> complete;
};
struct FadeOutRequest {
  std::optional<double> time;  // ms, default 1000
  std::variant<std::monostate, std::string, std::vector<std::string>> name;
  std::variant<std::monostate, int, std::vector<int>> channel;
  bool global = false;
};
using GloblArg = std::variant<std::monostate, std::string, std::vector<std::string>>;

// The sound manager. This body plays narration on channel 1 and nothing else.
class Audiolist {
 public:
  Audiolist(platform::Platform& platform, Gal& gal, const Device& device);
  void create(const ListRequest& request);
  void vo(const NarrationRequest& request);
  void fadeOut(const FadeOutRequest& request);
  void globlDispose(const GloblArg& arg = {});
  void dispose();

 private:
  platform::Platform& platform_;
  Gal& gal_;
  const Device& device_;
};

}  // namespace book
