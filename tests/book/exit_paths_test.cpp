// The book program ended every way a run can end, at moments when skeletons, tweens and
// overlays are alive: the exit status is the one the README gives, and nothing is reported
// by the sanitizers on the way out.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "harness/book_program.hpp"
#include "harness/row_names.hpp"

namespace {

using harness::BookProgram;

struct Moment {
  const char* name;
  const char* steps;
};

// From the cover face: START, then page 1 builds its parts with skeletons on show.
const Moment kMoments[] = {
    {.name = "page 1 part 2", .steps = "wait 8000\ntap start\nwait 4000\n"},
    {.name = "during the turn to page 1", .steps = "wait 8000\ntap start\nwait 300\n"},
    {.name = "panel open", .steps = "wait 8000\ntap start\nwait 4000\ntap _bmBtn\nwait 1500\n"},
    {.name = "page grid up",
     .steps = "wait 8000\ntap start\nwait 4000\ntap _bmBtn\nwait 1500\ntap _pages\nwait 1500\n"},
};

struct Ending {
  const char* name;
  const char* steps;
  int status;
  const char* output;  // a part of the output or the errors; "" for none
};

const Ending kEndings[] = {
    {.name = "quit", .steps = "quit\nwait 1000\n", .status = 0, .output = ""},
    {.name = "end of script", .steps = "", .status = 0, .output = ""},
    {.name = "failed step",
     .steps = "tap nothing\nwait 1000\n",
     .status = 1,
     .output = "no object named \"nothing\""},
    // Back to the cover, then out of the book from there.
    {.name = "back key",
     .steps =
         "key back\nwait 500\nalert YES\nwait 3000\nkey back\nwait 500\nalert YES\nwait 1000\n",
     .status = 0,
     .output = "the book exited"},
    {.name = "SIGTERM", .steps = "state\nwait 86400000\n", .status = 128 + SIGTERM, .output = ""},
};

struct ExitCase {
  std::string name;
  const Moment* moment;
  const Ending* ending;
};

std::vector<ExitCase> exitCases() {
  std::vector<ExitCase> cases;
  for (const Moment& moment : kMoments)
    for (const Ending& ending : kEndings)
      cases.push_back({std::string(ending.name) + " at " + moment.name, &moment, &ending});
  return cases;
}

class BookExit : public testing::TestWithParam<ExitCase> {};

TEST_P(BookExit, EndsWithItsStatusAndNoSanitizerReport) {
  const ExitCase& c = GetParam();
  auto dir = std::filesystem::path(testing::TempDir()) / "book_exit";
  std::filesystem::create_directories(dir);
  std::string file = harness::testNameOf(c.name);
  auto script = dir / (file + ".script");
  std::ofstream(script) << c.moment->steps << c.ending->steps;

  BookProgram program(BOOK_BINARY, {"--headless", "--script", script.string()},
                      dir / (file + ".errors"));
  if (c.ending->status == 128 + SIGTERM) {
    EXPECT_EQ(program.readLine().rfind("state page=", 0), 0u);
    program.signal(SIGTERM);
  }
  std::string out, errors;
  int status = BookProgram::exitStatus(program.finish(out, errors));
  EXPECT_EQ(status, c.ending->status) << errors;
  EXPECT_NE((out + errors).find(c.ending->output), std::string::npos) << out << errors;
  EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Paths, BookExit, testing::ValuesIn(exitCases()), harness::rowName);

}  // namespace
