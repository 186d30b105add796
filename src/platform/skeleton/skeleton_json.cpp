/*
 * Turns the JSON text of a skeleton export into SkeletonData, or logs the reason and returns null.
 * readFile loads the bytes and hands them to readText, which parses them and passes the tree to a
 * Reader. The Reader fills the data section by section, bones, slots, skins, events and then
 * animations, because later sections refer to items of earlier ones by name. A malformed value or
 * a dangling name throws ReadFault, which readText catches and logs with its place in the file.
 * Content that is passed over is gathered in a set and logged in one line after a successful read.
 */
#include "platform/skeleton/skeleton_json.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace platform {

namespace {

using Json = nlohmann::json;

// A fault in the file: where it is and what is wrong.
struct ReadFault : std::runtime_error {
  ReadFault(const std::string& place, const std::string& what)
      : std::runtime_error(place + ": " + what) {}
};

std::string inQuotes(const std::string& text) {
  return "\"" + text + "\"";
}

// Past this size a number is no length, angle, scale or time of any real skeleton, and the
// products of a pose would no longer stay finite.
constexpr double kLargestValue = 1e9;

// The exports this reader plays: format 3.x. Others lay out curves, timelines and
// attachments differently.
constexpr int kReadMajorVersion = 3;

// Where the text holds its first number that a double cannot hold, as "line L, column C";
// "" when there is none.
std::string placeOfHugeNumber(const std::string& text) {
  // Lines and columns count from 1, and columns count bytes, not characters.
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      lineStart = i + 1;
    } else if (c == '"') {
      // Digits inside strings are not numbers, so the whole string is skipped. A backslash also
      // skips the character after it, so an escaped quote does not end the string early.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      // Takes the longest run of characters a JSON number can hold. When the run reaches the end
      // of the text, npos is passed on as the length and substr takes the rest.
      std::size_t end = text.find_first_not_of("0123456789+-.eE", i);
      std::string number = text.substr(i, end == std::string::npos ? end : end - i);
      errno = 0;
      double value = std::strtod(number.c_str(), nullptr);
      // strtod may report ERANGE for a number too close to zero as well. The test for infinity
      // lets 1e-999 pass and catches 1e999.
      if (errno == ERANGE && std::isinf(value))
        return "line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1) +
               ": the number " + number + " is out of range";
      // Stops on the number's last character, since the loop's own ++i then steps past it.
      i += number.size() - 1;
    }
  }
  return "";
}

// The largest "time" of any key below `value`: what a timeline that is not played here
// still adds to its animation's duration.
double latestKeyTime(const Json& value) {
  // Starts at 0, so a value without any usable time adds nothing to a duration. Times that are not
  // finite or are past the limit are ignored here rather than refused, because the timeline is not
  // played.
  double latest = 0;
  if (value.is_object()) {
    if (auto time = value.find("time"); time != value.end() && time->is_number()) {
      double t = time->get<double>();
      if (std::isfinite(t) && std::abs(t) <= kLargestValue) latest = t;
    }
    // Goes down into every member, because the keys of an unplayed timeline may sit several levels
    // deep, under a skin, slot or attachment name for instance.
    for (const auto& [key, item] : value.items()) latest = std::max(latest, latestKeyTime(item));
  } else if (value.is_array()) {
    for (const auto& item : value) latest = std::max(latest, latestKeyTime(item));
  }
  return latest;
}

// Reads one parsed file into new SkeletonData. The name indices and the skipped set are never
// cleared, so each file needs a Reader of its own: a second read would take the first file's bone
// names for duplicates.
class Reader {
 public:
  explicit Reader(double scale) : scale_(scale) {}

  std::set<std::string> skipped;  // what the file holds that is not played

  std::shared_ptr<SkeletonData> read(const Json& root) {
    if (!root.is_object()) throw ReadFault("the file", "is not a JSON object");
    checkVersion(root);
    const Json* bones = member(root, "bones");
    // A missing, null or empty "bones" ends here. A value of another type passes this test and is
    // refused by arrayAt in readBones.
    if (!bones || bones->empty()) throw ReadFault("the file", "holds no bones");
    auto data = std::make_shared<SkeletonData>();
    for (const auto& [key, value] : root.items()) {
      if (key == "skeleton" || key == "bones" || key == "slots" || key == "skins" ||
          key == "events" || key == "animations")
        continue;
      if (key == "ik" || key == "transform" || key == "path") {
        // An empty constraint list loses nothing, so it is not reported.
        if (!value.empty()) skipped.insert(key + " constraints");
        continue;
      }
      skipped.insert(inQuotes(key));
    }
    // The order matters: slots look up bones, skins look up slots, and animations look up bones,
    // slots and event defaults. Moved earlier, a section would find its names missing and refuse a
    // good file.
    readBones(root, *data);
    readSlots(root, *data);
    readSkins(root, *data);
    readEvents(root, *data);
    readAnimations(root, *data);
    return data;
  }

 private:
  double scale_;
  // Name to position in data.bones and data.slots. Both are filled while their section is read, so
  // they also serve to detect duplicate names.
  std::unordered_map<std::string, int> boneIndex_, slotIndex_;

  int boneNamed(const std::string& name) const {
    auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? -1 : it->second;
  }
  int slotNamed(const std::string& name) const {
    auto it = slotIndex_.find(name);
    return it == slotIndex_.end() ? -1 : it->second;
  }

  // The format version in "skeleton" / "spine" ("3.8.99"): a version other than 3.x is
  // refused. A file without one is read as 3.x.
  static void checkVersion(const Json& root) {
    const Json* skeleton = member(root, "skeleton");
    if (!skeleton || !skeleton->is_object()) return;
    const Json* version = member(*skeleton, "spine");
    if (!version) return;
    if (!version->is_string()) throw ReadFault("skeleton", "\"spine\" is not a version string");
    std::string text = version->get<std::string>();
    char* end = nullptr;
    long major = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character that is no digit, so "3.8.99" gives 3 and is accepted,
    // while "4.1" gives 4 and is refused. When end has not moved, the text held no leading number
    // at all.
    if (end == text.c_str() || major != kReadMajorVersion)
      throw ReadFault("skeleton", "version " + inQuotes(text) + " is not read here (" +
                                      std::to_string(kReadMajorVersion) + ".x exports only)");
  }

  static const Json* member(const Json& object, const char* key) {
    auto it = object.find(key);
    // An explicit null counts as a missing key, so callers fall back to their default for both.
    // The pointer reaches into the parsed tree and lives as long as that tree.
    return it == object.end() || it->is_null() ? nullptr : &*it;
  }

  static double number(const Json& object, const char* key, double fallback,
                       const std::string& place) {
    const Json* value = member(object, key);
    // The fallback is returned as it is; only values from the file go through the checks below.
    if (!value) return fallback;
    if (!value->is_number() || !std::isfinite(value->get<double>()))
      throw ReadFault(place, inQuotes(key) + " is not a number");
    double number = value->get<double>();
    if (std::abs(number) > kLargestValue)
      throw ReadFault(place, inQuotes(key) + " is out of range");
    return number;
  }

  static int integer(const Json& object, const char* key, int fallback, const std::string& place) {
    double value = number(object, key, fallback, place);
    if (std::abs(value) > 1e9) throw ReadFault(place, inQuotes(key) + " is out of range");
    // Drops any fraction toward zero, so 2.7 becomes 2 and -2.7 becomes -2. The range check before
    // it keeps the value within what an int holds.
    return static_cast<int>(value);
  }

  static bool flag(const Json& object, const char* key, bool fallback, const std::string& place) {
    const Json* value = member(object, key);
    if (!value) return fallback;
    if (!value->is_boolean()) throw ReadFault(place, inQuotes(key) + " is not true or false");
    return value->get<bool>();
  }

  static std::string text(const Json& object, const char* key, const std::string& fallback,
                          const std::string& place) {
    const Json* value = member(object, key);
    if (!value) return fallback;
    if (!value->is_string()) throw ReadFault(place, inQuotes(key) + " is not a string");
    return value->get<std::string>();
  }

  // Lets callers check a value and loop over it in one expression. The check has to come first,
  // since items() also accepts values that are not objects.
  static const Json& objectAt(const Json& value, const std::string& place) {
    if (!value.is_object()) throw ReadFault(place, "is not an object");
    return value;
  }

  static const Json& arrayAt(const Json& value, const std::string& place) {
    if (!value.is_array()) throw ReadFault(place, "is not a list");
    return value;
  }

  static Color color(const Json& object, const char* key, const std::string& place) {
    std::string hex = text(object, key, "ffffffff", place);
    // Checking the digits and the length first means stoi below meets nothing but pairs of hex
    // digits and cannot throw.
    bool digits = hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (!digits || (hex.size() != 6 && hex.size() != 8))
      throw ReadFault(place, inQuotes(key) + " is not a colour RRGGBB or RRGGBBAA");
    auto channel = [&](std::size_t i) {
      // Only the alpha pair can be absent. "ff8000" has six digits, so channel(6) falls past the
      // end and gives 1.0; the colour becomes 1, about 0.502, 0 and 1.
      return i + 2 <= hex.size() ? std::stoi(hex.substr(i, 2), nullptr, 16) / 255.0 : 1.0;
    };
    return {channel(0), channel(2), channel(4), channel(6)};
  }

  // The name of a list item, which must have one of its own; `place` then names it too.
  template <typename Taken>
  static std::string nameOf(const Json& item, const std::string& kind, std::string& place,
                            Taken taken) {
    // `place` is changed in the caller, so later faults name the item too: bones[2] becomes
    // bones[2] "arm". `taken` must be asked before the caller enters the name in its index, or
    // every item would be its own duplicate.
    objectAt(item, place);
    std::string name = text(item, "name", "", place);
    if (name.empty()) throw ReadFault(place, "a " + kind + " without a name");
    place += " " + inQuotes(name);
    if (taken(name)) throw ReadFault(place, "a second " + kind + " of that name");
    return name;
  }

  static double keyTime(const Json& key, double earlier, const std::string& place) {
    // A key without a time sits at 0, so it is valid only while no key before it has a later time.
    // Equal times are allowed; `earlier` is the time of the key before, or 0 for the first.
    double time = number(key, "time", 0, place);
    if (time < 0) throw ReadFault(place, "negative time");
    if (time < earlier) throw ReadFault(place, "keys out of time order");
    return time;
  }

  static Curve curve(const Json& key, const std::string& place) {
    const Json* value = member(key, "curve");
    // A key without a curve gets a default Curve, the same result as "linear".
    if (!value) return {};
    if (value->is_string()) {
      if (*value == "stepped") return {.kind = Curve::Kind::Stepped};
      if (*value == "linear") return {};
      throw ReadFault(place, "unknown curve " + value->dump());
    }
    // The first and third bezier numbers are held to 0..1, while the second and fourth are kept as
    // read. The list [-0.2, 1.4, 0.5, 1] becomes 0, 1.4, 0.5, 1.
    auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    if (value->is_array()) {
      if (value->size() != 4) throw ReadFault(place, "a bezier curve needs four numbers");
      std::array<double, 4> c{};
      for (std::size_t i = 0; i < 4; ++i) {
        const Json& n = (*value)[i];
        // List items have no key for number() to look up, so its checks are repeated here.
        if (!n.is_number() || !std::isfinite(n.get<double>()) ||
            std::abs(n.get<double>()) > kLargestValue)
          throw ReadFault(place, "\"curve\" is not a number list");
        c[i] = n.get<double>();
      }
      return {Curve::Kind::Bezier, unit(c[0]), c[1], unit(c[2]), c[3]};
    }
    // The other layout spreads the four numbers over the key itself, as "curve", "c2", "c3" and
    // "c4". Those left out default to 0, 1 and 1, in that order; a "curve" that is no number is
    // refused by number().
    return {Curve::Kind::Bezier, unit(number(key, "curve", 0, place)), number(key, "c2", 0, place),
            unit(number(key, "c3", 1, place)), number(key, "c4", 1, place)};
  }

  void readBones(const Json& root, SkeletonData& data) {
    const Json* bones = member(root, "bones");
    if (!bones) return;
    // Parent names are kept aside until all bones are known, because a bone may be listed before
    // its parent. parents[i] belongs to data.bones[i].
    std::vector<std::string> parents;
    for (const auto& item : arrayAt(*bones, "bones")) {
      std::string place = "bones[" + std::to_string(data.bones.size()) + "]";
      BoneData bone;
      bone.name = nameOf(item, "bone", place, [&](const auto& n) { return boneNamed(n) >= 0; });
      // Lengths and positions take the reader's scale; angles, scale factors and shears have no
      // unit of length and stay as written.
      bone.length = number(item, "length", 0, place) * scale_;
      bone.x = number(item, "x", 0, place) * scale_;
      bone.y = number(item, "y", 0, place) * scale_;
      bone.rotation = number(item, "rotation", 0, place);
      bone.scaleX = number(item, "scaleX", 1, place);
      bone.scaleY = number(item, "scaleY", 1, place);
      bone.shearX = number(item, "shearX", 0, place);
      bone.shearY = number(item, "shearY", 0, place);
      bone.transformMode = transformMode(item, place);
      parents.push_back(text(item, "parent", "", place));
      // The index is the size before the push, which is the position the bone is about to take.
      boneIndex_[bone.name] = static_cast<int>(data.bones.size());
      data.bones.push_back(bone);
    }
    for (std::size_t i = 0; i < data.bones.size(); ++i) {
      // No parent name leaves the default of -1, which marks a root.
      if (parents[i].empty()) continue;
      int parent = boneNamed(parents[i]);
      if (parent < 0)
        throw ReadFault("bones " + inQuotes(data.bones[i].name),
                        "parent " + inQuotes(parents[i]) + " is missing");
      data.bones[i].parent = parent;
    }
    orderBones(data);
  }

  // "transform" as 3.5 and later write it; "inheritRotation" and "inheritScale" as earlier
  // exports do.
  static TransformMode transformMode(const Json& item, const std::string& place) {
    // The older flags are read only when the mode is "normal" or absent; any other mode decides
    // alone.
    std::string mode = text(item, "transform", "normal", place);
    if (mode == "normal") {
      bool rotation = flag(item, "inheritRotation", true, place);
      bool scale = flag(item, "inheritScale", true, place);
      if (rotation && scale) return TransformMode::Normal;
      if (!rotation && !scale) return TransformMode::OnlyTranslation;
      // Exactly one flag is false here. Keeping rotation means scale was turned off, and the other
      // way round.
      return rotation ? TransformMode::NoScale : TransformMode::NoRotationOrReflection;
    }
    if (mode == "onlyTranslation") return TransformMode::OnlyTranslation;
    if (mode == "noRotationOrReflection") return TransformMode::NoRotationOrReflection;
    if (mode == "noScale") return TransformMode::NoScale;
    if (mode == "noScaleOrReflection") return TransformMode::NoScaleOrReflection;
    throw ReadFault(place, "unknown transform " + inQuotes(mode));
  }

  // Every parent before its children; a cycle of parents is a fault.
  static void orderBones(SkeletonData& data) {
    // The depth of a bone is its number of ancestors. Sorting by it puts parents first, since a
    // child is always one deeper than its parent.
    std::vector<int> depth(data.bones.size(), 0);
    for (std::size_t i = 0; i < data.bones.size(); ++i) {
      int steps = 0;
      // Without a cycle, n bones give a chain of at most n - 1 steps. Two bones that are each
      // other's parent reach a third step, which is more than 2, and are refused instead of
      // looping forever.
      for (int p = data.bones[i].parent; p >= 0; p = data.bones[static_cast<std::size_t>(p)].parent)
        if (++steps > static_cast<int>(data.bones.size()))
          throw ReadFault("bones " + inQuotes(data.bones[i].name), "its parents form a cycle");
      depth[i] = steps;
    }
    for (std::size_t i = 0; i < data.bones.size(); ++i)
      data.boneOrder.push_back(static_cast<int>(i));
    // Being stable, the sort leaves bones of equal depth in file order. With parents 2, -1 and 1
    // for bones 0, 1 and 2, the depths are 2, 0 and 1 and the order becomes 1, 2, 0.
    std::stable_sort(data.boneOrder.begin(), data.boneOrder.end(), [&](int a, int b) {
      return depth[static_cast<std::size_t>(a)] < depth[static_cast<std::size_t>(b)];
    });
  }

  void readSlots(const Json& root, SkeletonData& data) {
    const Json* slots = member(root, "slots");
    if (!slots) return;
    for (const auto& item : arrayAt(*slots, "slots")) {
      std::string place = "slots[" + std::to_string(data.slots.size()) + "]";
      SlotData slot;
      slot.name = nameOf(item, "slot", place, [&](const auto& n) { return slotNamed(n) >= 0; });
      std::string bone = text(item, "bone", "", place);
      slot.bone = boneNamed(bone);
      // A slot without a "bone" ends here too, because no bone has an empty name.
      if (slot.bone < 0) throw ReadFault(place, "bone " + inQuotes(bone) + " is missing");
      slot.color = color(item, "color", place);
      // Whether a skin holds this attachment is not checked; the skins have not been read yet.
      slot.attachment = text(item, "attachment", "", place);
      // The blend mode and dark colour are only reported. The slot itself is still added.
      if (text(item, "blend", "normal", place) != "normal") skipped.insert("slot blend modes");
      if (member(item, "dark")) skipped.insert("two-colour tints");
      slotIndex_[slot.name] = static_cast<int>(data.slots.size());
      data.slots.push_back(slot);
    }
  }

  void readSkins(const Json& root, SkeletonData& data) {
    const Json* skins = member(root, "skins");
    if (!skins) return;
    // Skins come in two layouts: an object from skin name to slots, or a list of objects that each
    // hold a "name" and "attachments". Both end in readSkin.
    if (skins->is_object()) {
      for (const auto& [name, slots] : skins->items())
        data.skins.push_back(readSkin(name, slots, "skins " + inQuotes(name)));
      return;
    }
    for (const auto& item : arrayAt(*skins, "skins")) {
      std::string place = "skins[" + std::to_string(data.skins.size()) + "]";
      objectAt(item, place);
      // Unlike bones and slots, listed skins may lack a name or repeat one. findSkin returns the
      // first of equal names.
      std::string name = text(item, "name", "", place);
      for (const char* key : {"bones", "ik", "transform", "path"})
        if (const Json* list = member(item, key); list && !list->empty())
          skipped.insert("skin constraints");
      const Json* attachments = member(item, "attachments");
      // A skin without attachments is kept as an empty one, so its name can still be found.
      data.skins.push_back(readSkin(name, attachments ? *attachments : Json::object(),
                                    place + " " + inQuotes(name)));
    }
  }

  Skin readSkin(const std::string& name, const Json& slots, const std::string& place) {
    Skin skin{name, {}};
    for (const auto& [slotName, attachments] : objectAt(slots, place).items()) {
      std::string slotPlace = place + " / " + inQuotes(slotName);
      int slot = slotNamed(slotName);
      // The attachment map is keyed by slot index, so a slot name that readSlots did not meet has
      // no place to go and is a fault.
      if (slot < 0) throw ReadFault(slotPlace, "no slot of that name");
      for (const auto& [key, item] : objectAt(attachments, slotPlace).items()) {
        std::string at = slotPlace + " / " + inQuotes(key);
        objectAt(item, at);
        // An attachment without a type is a region. Other types are left out of the skin, so
        // Skin::find returns null for their names.
        std::string type = text(item, "type", "region", at);
        if (type != "region") {
          skipped.insert(type + " attachments");
          continue;
        }
        RegionAttachment region;
        region.name = key;
        // The image is "path" if given, else "name", else the key. For the key "hand" with the
        // name "hand-open" and no path, the image is "hand-open", while the skin still knows the
        // attachment as "hand".
        region.image = text(item, "path", text(item, "name", key, at), at);
        region.x = number(item, "x", 0, at) * scale_;
        region.y = number(item, "y", 0, at) * scale_;
        region.rotation = number(item, "rotation", 0, at);
        region.scaleX = number(item, "scaleX", 1, at);
        region.scaleY = number(item, "scaleY", 1, at);
        // The default size of 32 is in file units and is scaled like a written one: with a scale
        // of 0.5 it becomes 16.
        region.width = number(item, "width", 32, at) * scale_;
        region.height = number(item, "height", 32, at) * scale_;
        region.color = color(item, "color", at);
        skin.attachments[{slot, key}] = region;
      }
    }
    return skin;
  }

  void readEvents(const Json& root, SkeletonData& data) {
    const Json* events = member(root, "events");
    if (!events) return;
    for (const auto& [name, item] : objectAt(*events, "events").items()) {
      std::string place = "events " + inQuotes(name);
      objectAt(item, place);
      // These values are the defaults that readEventKeys uses for keys that leave them out.
      data.events.push_back({name, integer(item, "int", 0, place), number(item, "float", 0, place),
                             text(item, "string", "", place)});
      if (member(item, "audio")) skipped.insert("event audio");
    }
  }

  void readAnimations(const Json& root, SkeletonData& data) {
    const Json* animations = member(root, "animations");
    if (!animations) return;
    // This JSON type keeps its objects sorted by key, so the animations end up in order of name,
    // not in file order.
    for (const auto& [name, item] : objectAt(*animations, "animations").items())
      data.animations.push_back(readAnimation(name, item, data));
  }

  Animation readAnimation(const std::string& name, const Json& item, const SkeletonData& data) {
    std::string place = "animations " + inQuotes(name);
    Animation animation{name};
    for (const auto& [key, value] : objectAt(item, place).items()) {
      std::string at = place + " / " + key;
      if (key == "bones") {
        readBoneTimelines(value, animation, at);
      } else if (key == "slots") {
        // Both spellings fill the same list. If one animation held both, the second would have to
        // continue in time after the first.
        readSlotTimelines(value, animation, at);
      } else if (key == "drawOrder" || key == "draworder") {
        readDrawOrder(value, data, animation, at);
      } else if (key == "events") {
        readEventKeys(value, data, animation, at);
      } else {
        skipped.insert(key + " timelines");
        // Unplayed timelines still count toward the duration, so the animation keeps its full
        // length. If the played keys end at 1 and an unplayed one at 2, the duration is 2.
        animation.duration = std::max(animation.duration, latestKeyTime(value));
      }
    }
    return animation;
  }

  void readBoneTimelines(const Json& bones, Animation& animation, const std::string& place) {
    for (const auto& [boneName, timelines] : objectAt(bones, place).items()) {
      std::string bonePlace = place + " / " + inQuotes(boneName);
      int bone = boneNamed(boneName);
      if (bone < 0) throw ReadFault(bonePlace, "no bone of that name");
      for (const auto& [kind, keys] : objectAt(timelines, bonePlace).items()) {
        BoneTimeline timeline;
        timeline.bone = bone;
        if (kind == "rotate") {
          timeline.type = BoneTimeline::Type::Rotate;
        } else if (kind == "translate") {
          timeline.type = BoneTimeline::Type::Translate;
        } else if (kind == "scale") {
          timeline.type = BoneTimeline::Type::Scale;
        } else if (kind == "shear") {
          timeline.type = BoneTimeline::Type::Shear;
        } else {
          skipped.insert("bone " + kind + " timelines");
          animation.duration = std::max(animation.duration, latestKeyTime(keys));
          continue;
        }
        std::string at = bonePlace + " / " + kind;
        // Only translations are lengths and take the scale. `rest` is what a missing "x" or "y"
        // means: 1 for a scale key and 0 for the others, so a scale key with only "x" does not
        // flatten the other axis.
        double unit = timeline.type == BoneTimeline::Type::Translate ? scale_ : 1;
        double rest = timeline.type == BoneTimeline::Type::Scale ? 1 : 0;
        for (const auto& key : arrayAt(keys, at)) {
          std::string keyPlace = at + "[" + std::to_string(timeline.keys.size()) + "]";
          objectAt(key, keyPlace);
          BoneKey k;
          k.time = keyTime(key, timeline.keys.empty() ? 0 : timeline.keys.back().time, keyPlace);
          if (timeline.type == BoneTimeline::Type::Rotate) {
            // The angle may be written as "angle" or "value"; "angle" wins when both are there. It
            // goes into x, and y stays 0.
            k.x = number(key, "angle", number(key, "value", 0, keyPlace), keyPlace);
          } else {
            k.x = number(key, "x", rest, keyPlace) * unit;
            k.y = number(key, "y", rest, keyPlace) * unit;
          }
          k.curve = curve(key, keyPlace);
          timeline.keys.push_back(k);
          animation.duration = std::max(animation.duration, k.time);
        }
        // A timeline with an empty key list is added as well, so code that plays timelines can
        // meet one without keys.
        animation.bones.push_back(timeline);
      }
    }
  }

  void readSlotTimelines(const Json& slots, Animation& animation, const std::string& place) {
    for (const auto& [slotName, timelines] : objectAt(slots, place).items()) {
      std::string slotPlace = place + " / " + inQuotes(slotName);
      int slot = slotNamed(slotName);
      if (slot < 0) throw ReadFault(slotPlace, "no slot of that name");
      for (const auto& [kind, keys] : objectAt(timelines, slotPlace).items()) {
        std::string at = slotPlace + " / " + kind;
        if (kind == "attachment") {
          AttachmentTimeline timeline{slot, {}};
          for (const auto& key : arrayAt(keys, at)) {
            std::string keyPlace = at + "[" + std::to_string(timeline.keys.size()) + "]";
            objectAt(key, keyPlace);
            double time =
                keyTime(key, timeline.keys.empty() ? 0 : timeline.keys.back().time, keyPlace);
            // A missing or null "name" becomes "", which empties the slot at that time.
            timeline.keys.push_back({time, text(key, "name", "", keyPlace)});
            animation.duration = std::max(animation.duration, time);
          }
          animation.attachments.push_back(timeline);
        } else if (kind == "color") {
          ColorTimeline timeline{slot, {}};
          for (const auto& key : arrayAt(keys, at)) {
            std::string keyPlace = at + "[" + std::to_string(timeline.keys.size()) + "]";
            objectAt(key, keyPlace);
            double time =
                keyTime(key, timeline.keys.empty() ? 0 : timeline.keys.back().time, keyPlace);
            // A colour key without "color" is opaque white, the default of color().
            timeline.keys.push_back({time, color(key, "color", keyPlace), curve(key, keyPlace)});
            animation.duration = std::max(animation.duration, time);
          }
          animation.colors.push_back(timeline);
        } else {
          skipped.insert("slot " + kind + " timelines");
          // Other slot timelines are reported and dropped, but their last key still extends the
          // animation.
          animation.duration = std::max(animation.duration, latestKeyTime(keys));
        }
      }
    }
  }

  void readDrawOrder(const Json& keys, const SkeletonData& data, Animation& animation,
                     const std::string& place) {
    for (const auto& key : arrayAt(keys, place)) {
      std::string keyPlace = place + "[" + std::to_string(animation.drawOrder.size()) + "]";
      objectAt(key, keyPlace);
      double earlier = animation.drawOrder.empty() ? 0 : animation.drawOrder.back().time;
      DrawOrderKey drawOrder{keyTime(key, earlier, keyPlace), {}};
      // Without "offsets" the order stays empty, which stands for the setup order. An empty list
      // of offsets gives the same order written out in full.
      if (const Json* offsets = member(key, "offsets"))
        drawOrder.order =
            orderFromOffsets(arrayAt(*offsets, keyPlace + " / offsets"), data, keyPlace);
      animation.duration = std::max(animation.duration, drawOrder.time);
      animation.drawOrder.push_back(drawOrder);
    }
  }

  // The slots back to front once each named slot has moved by its offset and the others
  // have kept their order around them.
  static std::vector<int> orderFromOffsets(const Json& offsets, const SkeletonData& data,
                                           const std::string& place) {
    int count = static_cast<int>(data.slots.size());
    // -1 marks a place that no moved slot has taken yet. `unchanged` collects the slots without an
    // offset, in setup order, and `original` is the next slot not yet dealt with.
    std::vector<int> order(data.slots.size(), -1);
    std::vector<int> unchanged;
    int original = 0;
    for (const auto& offset : offsets) {
      objectAt(offset, place);
      std::string name = text(offset, "slot", "", place);
      int slot = data.findSlot(name);
      if (slot < 0) throw ReadFault(place, "no slot " + inQuotes(name));
      // The walk over the slots only goes forward, so offsets must come in rising slot order. A
      // slot named twice fails here as well, since `original` is already past it.
      if (slot < original) throw ReadFault(place, "offsets not in slot order");
      while (original != slot) unchanged.push_back(original++);
      int moved = original + integer(offset, "offset", 0, place);
      // The place must lie within the order and be free, so two slots cannot land on the same one.
      if (moved < 0 || moved >= count || order[static_cast<std::size_t>(moved)] != -1)
        throw ReadFault(place, "slot " + inQuotes(name) + " moves out of the order");
      order[static_cast<std::size_t>(moved)] = original++;
    }
    while (original < count) unchanged.push_back(original++);
    // Fills the free places from the back with the last unchanged slots. There are as many free
    // places as unchanged slots, so back() never meets an empty list. With four slots and slot 0
    // moved by 2, the order goes from 0, 1, 2, 3 to 1, 2, 0, 3.
    for (int i = count - 1; i >= 0; --i) {
      if (order[static_cast<std::size_t>(i)] != -1) continue;
      order[static_cast<std::size_t>(i)] = unchanged.back();
      unchanged.pop_back();
    }
    return order;
  }

  static void readEventKeys(const Json& keys, const SkeletonData& data, Animation& animation,
                            const std::string& place) {
    for (const auto& key : arrayAt(keys, place)) {
      std::string keyPlace = place + "[" + std::to_string(animation.events.size()) + "]";
      objectAt(key, keyPlace);
      double time =
          keyTime(key, animation.events.empty() ? 0 : animation.events.back().time, keyPlace);
      std::string name = text(key, "name", "", keyPlace);
      const EventData* event = data.findEvent(name);
      // A key must name a declared event, because the values it leaves out are taken from there.
      if (!event) throw ReadFault(keyPlace, "no event " + inQuotes(name));
      animation.events.push_back({name, time, integer(key, "int", event->intValue, keyPlace),
                                  number(key, "float", event->floatValue, keyPlace),
                                  text(key, "string", event->stringValue, keyPlace)});
      animation.duration = std::max(animation.duration, time);
    }
  }
};

}  // namespace

std::shared_ptr<SkeletonData> SkeletonJson::readFile(const std::filesystem::path& file,
                                                     const std::string& label) {
  // Binary mode keeps the bytes as they are, so line ends are not converted before parsing.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log_.print("** SKELETON NOT READ = " + label + ": the file cannot be opened");
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  return readText(text.str(), label);
}

std::shared_ptr<SkeletonData> SkeletonJson::readText(const std::string& text,
                                                     const std::string& label) {
  Json root;
  try {
    // Json::parse_error derives from Json::exception, so its handler must come first; the other
    // would otherwise catch syntax errors too.
    root = Json::parse(text);
  } catch (const Json::parse_error& error) {
    log_.print("** SKELETON NOT READ = " + label + ": not JSON: " + error.what());
    return nullptr;
  } catch (const Json::exception& error) {
    // A number past what a double holds: the parser names no place, so find it.
    std::string place = placeOfHugeNumber(text);
    // When the scan finds no huge number, the library's own message is logged instead.
    log_.print("** SKELETON NOT READ = " + label + ": " + (place.empty() ? error.what() : place));
    return nullptr;
  }
  Reader reader(scale);
  std::shared_ptr<SkeletonData> data;
  try {
    // The data is handed over only when the read completes. After a fault the partly filled object
    // is dropped and the caller gets null.
    data = reader.read(root);
  } catch (const ReadFault& fault) {
    log_.print("** SKELETON NOT READ = " + label + ": " + fault.what());
    return nullptr;
  } catch (const Json::exception& fault) {
    log_.print("** SKELETON NOT READ = " + label + ": " + fault.what());
    return nullptr;
  }
  // The set removes repeats and sorts, so a file with many meshes reports "mesh attachments" once.
  // Skipped content does not make the read fail.
  if (!reader.skipped.empty()) {
    std::string line = "skeleton " + label + ": skipped, not played here:";
    const char* separator = " ";
    for (const auto& what : reader.skipped) {
      line.append(separator).append(what);
      separator = ", ";
    }
    log_.print(line);
  }
  return data;
}

}  // namespace platform
