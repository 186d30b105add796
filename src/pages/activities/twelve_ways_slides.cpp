#include "pages/activities/twelve_ways_slides.hpp"

#include <string>
#include <vector>

namespace book {

namespace {

const std::string kSkeletonImages = "spineData/";

enum class TextSide { Left, Right };

// One slide: its background colour, the half its text takes, and its still picture. The
// picture's records give their place as offsets from the centre of the other half.
struct SlideRow {
  FillKey colour;
  TextSide text;
  StageList picture;
};

// Slides 1 and 2 are fixed; 3 to 12 are ours: one character of the story pages each, text
// sides alternating, each on a colour of its own.
const std::vector<SlideRow>& slideRows() {
  static const std::vector<SlideRow> rows{
      // 1: the cat of page 10 on sage green, the text on the left.
      {.colour = {0.596, 0.710, 0.655},
       .text = TextSide::Left,
       .picture =
           {
               {.name = "shad",
                .y = 200,
                .w = 560,
                .h = 80,
                .alpha = 0.4,
                .imgFile = "10_cat/shad"},
               {.name = "body", .y = 40, .w = 420, .h = 200, .imgFile = "10_cat/body"},
               {.name = "leg_l1",
                .x = -130,
                .y = 150,
                .w = 70,
                .h = 150,
                .imgFile = "10_cat/leg_l"},
               {.name = "leg_r2",
                .x = 130,
                .y = 150,
                .w = 70,
                .h = 150,
                .imgFile = "10_cat/leg_r2"},
               {.name = "head", .x = -240, .y = -80, .w = 160, .h = 150, .imgFile = "10_cat/head"},
           }},
      // 2: the dog of page 5 on sky blue, the text on the right.
      {.colour = {0.678, 0.902, 0.984},
       .text = TextSide::Right,
       .picture =
           {
               {.name = "leg_r", .x = 150, .y = 170, .w = 80, .h = 180, .imgFile = "5_dog/leg_r"},
               {.name = "dog_tail",
                .x = -300,
                .y = -20,
                .w = 160,
                .h = 50,
                .imgFile = "5_dog/tail"},
               {.name = "dog_body", .y = 40, .w = 500, .h = 260, .imgFile = "5_dog/body"},
               {.name = "dog_leg_l",
                .x = -150,
                .y = 170,
                .w = 80,
                .h = 180,
                .imgFile = "5_dog/leg_l"},
               {.name = "dog_head",
                .x = 280,
                .y = -110,
                .w = 200,
                .h = 180,
                .imgFile = "5_dog/head"},
           }},
      // 3: the stoat of page 11 on autumn straw, the text on the left.
      {.colour = {0.906, 0.816, 0.588},
       .text = TextSide::Left,
       .picture =
           {
               {.name = "stoat_tail",
                .x = 260,
                .y = 60,
                .w = 220,
                .h = 50,
                .imgFile = "11_stoat/tail"},
               {.name = "stoat_torso", .y = 40, .w = 460, .h = 160, .imgFile = "11_stoat/torso"},
               {.name = "stoat_head",
                .x = -260,
                .y = -20,
                .w = 170,
                .h = 140,
                .imgFile = "11_stoat/head"},
           }},
      // 4: the possum of page 9 on night blue, the text on the right.
      {.colour = {0.388, 0.475, 0.620},
       .text = TextSide::Right,
       .picture =
           {
               {.name = "possum_tail",
                .x = 240,
                .y = 80,
                .w = 240,
                .h = 60,
                .imgFile = "9_possum/tail"},
               {.name = "possum_body", .y = 20, .w = 400, .h = 260, .imgFile = "9_possum/body"},
               {.name = "possum_head",
                .x = -220,
                .y = -120,
                .w = 190,
                .h = 170,
                .imgFile = "9_possum/head"},
           }},
      // 5: the fantail of page 20 on fern green, the text on the left.
      {.colour = {0.561, 0.745, 0.451},
       .text = TextSide::Left,
       .picture =
           {
               {.name = "fantail_tail",
                .x = 200,
                .y = 60,
                .w = 300,
                .h = 260,
                .imgFile = "20_fantail/tail"},
               {.name = "fantail_body", .w = 260, .h = 200, .imgFile = "20_fantail/body"},
               {.name = "fantail_wing",
                .x = 40,
                .y = -10,
                .w = 200,
                .h = 120,
                .imgFile = "20_fantail/wing"},
               {.name = "fantail_head",
                .x = -150,
                .y = -110,
                .w = 140,
                .h = 130,
                .imgFile = "20_fantail/head"},
           }},
      // 6: the wood pigeon of the forest pages on kawakawa green, the text on the right.
      {.colour = {0.714, 0.820, 0.482},
       .text = TextSide::Right,
       .picture =
           {
               {.name = "kereru_tail",
                .x = 230,
                .y = 80,
                .w = 200,
                .h = 90,
                .imgFile = "kereru/tail"},
               {.name = "kereru_body", .w = 380, .h = 280, .imgFile = "kereru/body"},
               {.name = "kereru_wing",
                .x = 60,
                .y = -20,
                .w = 260,
                .h = 160,
                .imgFile = "kereru/wing"},
               {.name = "kereru_head",
                .x = -200,
                .y = -160,
                .w = 150,
                .h = 140,
                .imgFile = "kereru/head"},
           }},
      // 7: the tui of the forest pages on flax-flower red, the text on the left.
      {.colour = {0.851, 0.541, 0.467},
       .text = TextSide::Left,
       .picture =
           {
               {.name = "tui_tail", .x = 220, .y = 90, .w = 200, .h = 80, .imgFile = "tui1/tail"},
               {.name = "tui_body", .w = 340, .h = 240, .imgFile = "tui1/body"},
               {.name = "tui_wing", .x = 50, .y = -10, .w = 230, .h = 140, .imgFile = "tui1/wing"},
               {.name = "tui_head",
                .x = -180,
                .y = -140,
                .w = 140,
                .h = 130,
                .imgFile = "tui1/head"},
           }},
      // 8: the ferret of page 11 on clay, the text on the right.
      {.colour = {0.808, 0.690, 0.573},
       .text = TextSide::Right,
       .picture =
           {
               {.name = "ferret_tail",
                .x = -270,
                .y = 60,
                .w = 220,
                .h = 60,
                .imgFile = "11_ferret/tail"},
               {.name = "ferret_torso", .y = 40, .w = 480, .h = 170, .imgFile = "11_ferret/torso"},
               {.name = "ferret_head",
                .x = 270,
                .y = -20,
                .w = 180,
                .h = 150,
                .imgFile = "11_ferret/head"},
           }},
      // 9: the chief of page 7 on kowhai yellow, the text on the left.
      {.colour = {0.957, 0.847, 0.439},
       .text = TextSide::Left,
       .picture =
           {
               {.name = "chief_tail",
                .x = 150,
                .y = 160,
                .w = 180,
                .h = 200,
                .imgFile = "7_chief/tail"},
               {.name = "chief_body", .y = 60, .w = 300, .h = 420, .imgFile = "7_chief/body"},
               {.name = "chief_head", .y = -250, .w = 200, .h = 200, .imgFile = "7_chief/head"},
           }},
      // 10: the grub of page 2 on rotten-log brown, the text on the right.
      {.colour = {0.651, 0.553, 0.447},
       .text = TextSide::Right,
       .picture =
           {
               {.name = "grub_body", .y = 40, .w = 520, .h = 180, .imgFile = "2b_grub/body"},
           }},
      // 11: the talking stump of page 14 on moss, the text on the left.
      {.colour = {0.604, 0.678, 0.478},
       .text = TextSide::Left,
       .picture =
           {
               {.name = "stump_legs", .y = 240, .w = 300, .h = 160, .imgFile = "14_stump/legs"},
               {.name = "stump_torso", .y = 40, .w = 360, .h = 300, .imgFile = "14_stump/torso"},
               {.name = "stump_scroll",
                .x = 200,
                .y = 60,
                .w = 160,
                .h = 220,
                .imgFile = "14_stump/scroll"},
               {.name = "stump_head", .y = -200, .w = 240, .h = 180, .imgFile = "14_stump/head"},
           }},
      // 12: the seagull of the shore pages on sea grey-blue, the text on the right.
      {.colour = {0.667, 0.773, 0.820},
       .text = TextSide::Right,
       .picture =
           {
               {.name = "seagull_wingr2",
                .x = 200,
                .y = -150,
                .w = 200,
                .h = 100,
                .imgFile = "seagull1/wingr2"},
               {.name = "seagull_wingr1",
                .x = 100,
                .y = -90,
                .w = 200,
                .h = 110,
                .imgFile = "seagull1/wingr1"},
               {.name = "seagull_body", .w = 380, .h = 200, .imgFile = "seagull1/body"},
               {.name = "seagull_wingl1",
                .x = -100,
                .y = -90,
                .w = 200,
                .h = 110,
                .imgFile = "seagull1/wingl1"},
               {.name = "seagull_wingl2",
                .x = -200,
                .y = -150,
                .w = 200,
                .h = 100,
                .imgFile = "seagull1/wingl2"},
           }},
  };
  return rows;
}

// The group record, the background and the text of slide `n`.
StageList slideFrame(const Device& device, int n, const SlideRow& row) {
  const std::string number = std::to_string(n);
  const bool left = row.text == TextSide::Left;
  StageRecord bg{.gen = "rect",
                 .name = "bg" + number,
                 .x = device.screenCenterX,
                 .y = device.screenCenterY,
                 .w = device.screenWidth - 50,
                 .h = device.screenHeight - 50};
  bg.fill = row.colour;
  return {
      {.group = "slide" + number, .gAlpha = 0},
      bg,
      {.gen = "text",
       .name = "text" + number,
       .x = left ? 100 : device.screenCenterX,
       .y = 100,
       .w = device.screenWidth / 2,
       .anchor = {0, 0},
       .textMulti = true,
       .file = "12ways",
       .font = "newzald",
       .part = n},
  };
}

// A picture record as an image of the skeleton folder, moved from offsets to its place.
StageRecord placedPiece(StageRecord piece, double centreX, double centreY) {
  piece.gen = "imageRect";
  piece.dir = kSkeletonImages;
  piece.x = centreX + piece.x.value_or(0);
  piece.y = centreY + piece.y.value_or(0);
  return piece;
}

}  // namespace

StageList twelveWaysSlides(const Device& device) {
  StageList list;
  int n = 0;
  for (const SlideRow& row : slideRows()) {
    ++n;
    append(list, slideFrame(device, n, row));
    // The picture stands on the half the text leaves, a little below the middle.
    const double quarter = device.screenWidth / 4;
    const double centreX = row.text == TextSide::Left ? device.screenCenterX + quarter
                                                      : device.screenCenterX - quarter;
    for (const StageRecord& piece : row.picture)
      list.push_back(placedPiece(piece, centreX, device.screenCenterY + 100));
  }
  return list;
}

}  // namespace book
