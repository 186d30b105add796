#include "platform/runtime/content_root.hpp"

#include <system_error>

namespace platform {

namespace fs = std::filesystem;

ContentRoot::ContentRoot(fs::path root) : root_(fs::absolute(std::move(root)).lexically_normal()) {}

std::optional<fs::path> ContentRoot::resolve(std::string_view relative) const {
  fs::path rel{std::string(relative)};
  if (relative.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
  fs::path normal = rel.lexically_normal();
  if (normal.empty() || *normal.begin() == "..") return std::nullopt;
  return root_ / normal;
}

std::optional<fs::path> ContentRoot::find(std::string_view relative) const {
  auto path = resolve(relative);
  if (!path) return std::nullopt;
  std::error_code ec;
  // Most paths asked for and not there end here, at one look (the status follows links).
  if (!fs::is_regular_file(*path, ec)) return std::nullopt;
  // A link inside the root may point outside it: follow it and check again.
  fs::path real = fs::weakly_canonical(*path, ec);
  if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
  fs::path realRoot = fs::weakly_canonical(root_, ec);
  auto mismatch = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
  if (mismatch.first != realRoot.end()) return std::nullopt;
  return real;
}

}  // namespace platform
