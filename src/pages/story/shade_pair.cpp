/*
 * Builds the shade from two records of one gradient, 1024 wide and centred at 512 and 1536, which
 * together span 0 to 2048.
 */
#include "pages/story/shade_pair.hpp"

namespace book {

StageList shadePair(StageRecord left, const std::string& rightName) {
  left.gen = "imageRect";
  left.imgFile = "shared/grad1";
  left.x = 512;
  left.w = 1024;
  // Copies from `left`, so it must be filled before the return moves `left` away.
  StageRecord right{.gen = "imageRect",
                    .name = rightName,
                    .x = 1536,
                    .y = left.y,
                    .w = -1024,
                    .h = left.h,
                    .fill = left.fill,
                    .imgFile = left.imgFile};
  return {std::move(left), std::move(right)};
}

}  // namespace book
