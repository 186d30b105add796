#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

namespace book {

// The JSON value a file holds; nothing when it cannot be read or is no JSON.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file);

}  // namespace book
