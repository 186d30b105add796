/*
 * Fills in stage records for images and skeletons and joins record lists.
 */
#include "framework/stage_record.hpp"

#include <iterator>

namespace book {

StageRecord imageRecord(const std::string& name, const std::string& file, double x, double y,
                        double w, double h, const Components& tint) {
  StageRecord image{.gen = "imageRect", .name = name, .x = x, .y = y, .w = w, .h = h};
  // An empty tint leaves fill absent, so the image keeps its own paint.
  if (!tint.empty()) image.fill.value = tint;
  image.imgFile = file;
  return image;
}

StageRecord skeletonRecord(const std::string& name, const std::string& data, double x, double y,
                           double scale) {
  return {.gen = "spine", .name = name, .x = x, .y = y, .scale = scale, .data = data};
}

void append(StageList& list, StageList records) {
  // records is the function's own copy, so its elements can be moved out.
  list.insert(list.end(), std::make_move_iterator(records.begin()),
              std::make_move_iterator(records.end()));
}

}  // namespace book
