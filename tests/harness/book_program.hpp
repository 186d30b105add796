#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace harness {

// The book program itself, run with arguments in a process of its own; its output goes to a
// pipe, its errors to a file.
class BookProgram {
 public:
  BookProgram(const std::filesystem::path& binary, const std::vector<std::string>& args,
              const std::filesystem::path& errors);
  ~BookProgram();
  BookProgram(const BookProgram&) = delete;
  BookProgram& operator=(const BookProgram&) = delete;

  // The next line of its output, without the newline; "" at its end.
  std::string readLine();
  void signal(int signal);
  // Waits for it to end: its wait status; the rest of its output and its errors.
  int finish(std::string& out, std::string& errors);
  // The exit status of a wait status, or 128 + the signal that ended the process.
  static int exitStatus(int waitStatus);

 private:
  std::filesystem::path errors_;
  pid_t pid_ = -1;
  std::FILE* out_ = nullptr;
};

}  // namespace harness
