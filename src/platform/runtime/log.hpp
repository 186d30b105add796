#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The one diagnostic output. Lines always reach the capture (when on), and reach
// standard error unless the log is silenced.
class Log {
 public:
  void print(std::string_view line);
  void setSilenced(bool silenced) { silenced_ = silenced; }
  bool silenced() const { return silenced_; }

  void startCapture() { capturing_ = true; }
  const std::vector<std::string>& captured() const { return captured_; }
  void clearCaptured() { captured_.clear(); }
  // Number of captured lines that contain `text`.
  int count(std::string_view text) const;

 private:
  bool silenced_ = false;
  bool capturing_ = false;
  std::vector<std::string> captured_;
};

}  // namespace platform
