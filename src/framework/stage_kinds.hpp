#pragma once

#include <stdexcept>
#include <string>

#include "framework/stage_record.hpp"
#include "framework/text_request.hpp"
#include "lang/textimg.hpp"
#include "platform/display/display.hpp"

namespace book {

class Gal;

// What the builders of the kinds read besides the record, for one createObj call.
struct KindContext {
  platform::Display& display;
  platform::Log& log;
  Gal& gal;  // the language of text images; the sprite tables
  Textimg& textimg;  // reads its table on first use
  TextRenderer& textTable;  // "text" records
  TextRenderer& textMulti;  // "text" records with textMulti
  platform::GroupPtr pageGroup;
  std::string suffix;  // the image-set suffix of the call
};

// A record that names no kind, or one whose object cannot be made; says why.
class KindFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Builds the object of a record of any kind but "spine", not yet in a layer, with the
// record's names, paint and transform applied. Throws KindFault.
platform::ObjectPtr buildObject(const KindContext& context, const StageRecord& record);

}  // namespace book
