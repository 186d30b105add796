#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

// How many entries a record of what the program asked for (the mixer's, the scripted
// system's) keeps: far more than a test or a script step reads, far less than hours of an
// idle page would pile up.
constexpr std::size_t kRecordLimit = 50000;

// Appends an entry; past the limit the oldest quarter goes, so a record never grows without
// bound and trimming is rare.
template <typename Entry>
void appendBounded(std::vector<Entry>& record, Entry entry) {
  if (record.size() >= kRecordLimit)
    record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(kRecordLimit / 4));
  record.push_back(std::move(entry));
}

}  // namespace platform
