#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The folder the book's files are read from. Every relative name is resolved
// inside it; a name that would leave it resolves to nothing.
class ContentRoot {
 public:
  explicit ContentRoot(std::filesystem::path root = "assets");

  const std::filesystem::path& root() const { return root_; }
  // The full path of `relative`, or nothing when it is absolute or climbs out of the root.
  std::optional<std::filesystem::path> resolve(std::string_view relative) const;
  // The full path of `relative` when it names an existing regular file inside the root.
  std::optional<std::filesystem::path> find(std::string_view relative) const;

 private:
  std::filesystem::path root_;
};

}  // namespace platform
