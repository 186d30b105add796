/*
 * Runs a program as a child process and gives the test its output and its end. The constructor
 * forks and starts the program; readLine() and finish() read from the same stream, so finish()
 * returns just the output that readLine() has not taken. Calls to signal() belong before finish(),
 * because once the child has been waited for, its pid no longer stands for it.
 */
#include "harness/book_program.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>

namespace harness {

BookProgram::BookProgram(const std::filesystem::path& binary, const std::vector<std::string>& args,
                         const std::filesystem::path& errors)
    : errors_(errors) {
  int out[2];
  if (pipe(out) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    close(err);
    // As a shell starts it: whatever the test runner ignores.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::vector<std::string> all{binary.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
  }
  // While the parent holds a write end too, reading would never meet the end of the output.
  close(out[1]);
  out_ = fdopen(out[0], "r");
}

BookProgram::~BookProgram() {
  if (out_) std::fclose(out_);
}

std::string BookProgram::readLine() {
  std::string line;
  if (!out_) return line;
  for (int c = std::fgetc(out_); c != EOF && c != '\n'; c = std::fgetc(out_))
    line.push_back(static_cast<char>(c));
  return line;
}

void BookProgram::signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

int BookProgram::finish(std::string& out, std::string& errors) {
  // Drained before the wait: a child blocked on a full pipe would never end.
  if (out_)
    for (int c = std::fgetc(out_); c != EOF; c = std::fgetc(out_))
      out.push_back(static_cast<char>(c));
  int status = 0;
  if (pid_ > 0) waitpid(pid_, &status, 0);
  std::ifstream in(errors_);
  errors.assign(std::istreambuf_iterator<char>(in), {});
  return status;
}

int BookProgram::exitStatus(int waitStatus) {
  // A process ended by SIGTERM (15) gives 143.
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

}  // namespace harness
