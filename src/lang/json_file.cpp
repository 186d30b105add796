/*
 * Reads a file's bytes into memory, then parses them; an unopened file and malformed text both
 * come back as an empty optional.
 */
#include "lang/json_file.hpp"

#include <fstream>
#include <sstream>

namespace book {

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  // The `false` turns parse exceptions off, so malformed text yields a discarded value instead of
  // a throw.
  auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

}  // namespace book
