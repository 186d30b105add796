#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "book/book.hpp"
#include "harness/book_harness.hpp"

namespace book::testing_pages {

// What the test pages did, with the time of each step.
struct Journal {
  struct Entry {
    double time;
    std::string what;
  };
  std::vector<Entry> entries;
  void note(double time, std::string what) { entries.push_back({time, std::move(what)}); }
  std::vector<std::string> whats() const {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.what);
    return out;
  }
  // Time of the first entry that says `what`; -1 when there is none.
  double timeOf(const std::string& what) const {
    for (const auto& e : entries)
      if (e.what == what) return e.time;
    return -1;
  }
};

// How a test page behaves.
struct PageBehaviour {
  int parts = 2;
  std::optional<bool> showBM;
  bool playPartsFromSetup = false;  // setup calls partPlay, as a story page does
  std::function<void(Book&, const CreateArgs&)> onCreate;
  std::function<void(Book&)> onSetup;
  std::function<void(Book&)> onDispose;
  std::vector<std::function<void(Book&)>> partBodies;  // run inside the numbered parts
};

// A page that notes "create <id>", "setup <id>", "part <id> <n>" and "dispose <id>".
class TestPage : public PageModule {
 public:
  TestPage(Book& book, std::string id, std::shared_ptr<Journal> journal, PageBehaviour behaviour)
      : book_(book),
        id_(std::move(id)),
        journal_(std::move(journal)),
        behaviour_(std::move(behaviour)) {
    showBM = behaviour_.showBM;
  }

  void create(const CreateArgs& args) override {
    pageGroup = args.pageGroup;
    note("create " + id_);
    part.clear();
    for (int n = 1; n <= behaviour_.parts; ++n) {
      part.push_back([this, n] {
        note("part " + id_ + " " + std::to_string(n));
        if (n <= static_cast<int>(behaviour_.partBodies.size()) && behaviour_.partBodies[n - 1])
          behaviour_.partBodies[n - 1](book_);
      });
    }
    if (behaviour_.onCreate) behaviour_.onCreate(book_, args);
  }
  void setup() override {
    note("setup " + id_);
    if (behaviour_.onSetup) behaviour_.onSetup(book_);
    if (behaviour_.playPartsFromSetup) book_.pageMachine.partPlay();
  }
  void dispose() override {
    note("dispose " + id_);
    if (behaviour_.onDispose) behaviour_.onDispose(book_);
  }

  platform::GroupPtr pageGroup;

 private:
  Book& book_;
  std::string id_;
  std::shared_ptr<Journal> journal_;
  PageBehaviour behaviour_;
  void note(std::string what) { journal_->note(book_.platform.runtime.now(), std::move(what)); }
};

inline void addPage(Book& book, const std::string& id, std::shared_ptr<Journal> journal,
                    PageBehaviour behaviour = {}) {
  if (book.pages.has(pageModulePath(id))) return;  // a test's own page comes first
  book.pages.add(pageModulePath(id), [&book, id, journal, behaviour](const EngineServices&) {
    return std::make_unique<TestPage>(book, id, journal, behaviour);
  });
}

// Every page of the book: the cover, the story pages 1 to 21 and the four activities.
inline void addWholeBook(Book& book, const std::shared_ptr<Journal>& journal) {
  for (const char* word : {"cover", "fguide", "12ways", "game", "interact"})
    addPage(book, word, journal, {.showBM = false});
  for (int page = 1; page <= 21; ++page) addPage(book, std::to_string(page), journal);
}

// A booted harness with every page of the book made of test pages.
class WholeBookTest : public testing::Test {
 protected:
  WholeBookTest() { h.book->pages.clear(); }

  harness::BookHarness h;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();

  void start() {
    addWholeBook(*h.book, journal);
    h.start();
  }
  // Changes the page and lets the turn finish.
  void go(const PageArg& arg) {
    h.control().changePage(arg);
    h.wait(1000);
  }
};

}  // namespace book::testing_pages
