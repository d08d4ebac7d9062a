// Reads and checks the level file (see assets/levels/README.md).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "engine/platform/AssetPaths.h"
#include "engine/render/TextureGenerator.h"
#include "scenes/LevelData.h"

namespace level {

using json = nlohmann::json;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// Coordinates beyond this (metres) are refused as absurd; so are sizes above kMaxSize.
constexpr float kMaxCoordinate = 500.0f;
constexpr float kMaxSize = 200.0f;

// The one type thrown for a fault in the level file. It does not derive from std::exception, so
// parse_level needs a catch of its own for it, and the message goes to the caller unchanged.
struct Refused {
  std::string message;
};

// Every refusal goes through here, so messages share the form "path: what", such as "walls[2].to:
// the wall has no length". [[noreturn]] matters to callers such as choice(), which end in a
// refusal and have no return after it.
[[noreturn]] void refuse(const std::string& path, const std::string& what) { throw Refused{path + ": " + what}; }

// An empty path stands for the document itself: its fields are then named "rooms" and not
// ".rooms". Together with at_index this builds paths such as "rooms[2].objects[5]", counted from
// 0.
std::string at_key(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string at_index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// One JSON object being read: every field read is remembered, so that fields nobody reads
// (typos, fields of another kind) are refused too.
class Reader {
 public:
  // Keeps a reference to the value and no copy, so the parsed document has to outlive the reader.
  // The document's own path is empty, which would leave a message without a place, hence the
  // "(document)" in its stead.
  Reader(const json& value, std::string path) : v_(value), path_(std::move(path)) {
    if (!v_.is_object()) refuse(path_.empty() ? "(document)" : path_, "expected an object");
  }
  const std::string& path() const { return path_; }
  // A test alone does not count as reading: a field that is asked for here but not fetched through
  // raw() is still refused by finish().
  bool has(const std::string& key) const { return v_.contains(key); }
  // The getters all fetch their value through this method, because it is what enters the key in
  // seen_. The returned reference points into the document, so it stays valid after the reader is
  // gone.
  const json& raw(const std::string& key) {
    if (!has(key)) refuse(field(key), "missing");
    seen_.insert(key);
    return v_.at(key);
  }
  std::string field(const std::string& key) const { return at_key(path_, key); }

  // Without a fallback the field is required. The range, both ends included, holds for values from
  // the file; a fallback is returned as it is, so a caller that computes one must see to its range
  // itself.
  float number(const std::string& key, std::optional<float> fallback = std::nullopt, float lo = -kMaxCoordinate,
               float hi = kMaxCoordinate) {
    if (!has(key)) {
      if (!fallback) refuse(field(key), "missing");
      return *fallback;
    }
    return check_number(raw(key), field(key), lo, hi);
  }
  int integer(const std::string& key, std::optional<int> fallback, int lo, int hi) {
    if (!has(key)) {
      if (!fallback) refuse(field(key), "missing");
      return *fallback;
    }
    const json& j = raw(key);
    // The library counts unsigned values as integers here too, but a number written with a
    // fraction, such as 3.0, is a float to it and is refused.
    if (!j.is_number_integer()) refuse(field(key), "expected a whole number");
    std::string range = "expected " + std::to_string(lo) + " to " + std::to_string(hi);
    // An unsigned value is compared as such: read as signed, one above the signed range would
    // wrap into it (18446744073709551615 would read as -1).
    if (j.is_number_unsigned()) {
      json::number_unsigned_t u = j.get<json::number_unsigned_t>();
      // The test of hi < 0 comes first because a negative hi would become a huge number in the
      // unsigned cast. Once u is known not to exceed hi it fits an int, so the later casts cannot
      // wrap. With a range of 0 to 9, 18446744073709551615 fails at the second test.
      if (hi < 0 || u > static_cast<json::number_unsigned_t>(hi) || static_cast<long long>(u) < lo) refuse(field(key), range);
      return static_cast<int>(u);
    }
    // The parser stores whole numbers without a minus sign as unsigned, so from a file it is the
    // negative ones that arrive here.
    json::number_integer_t n = j.get<json::number_integer_t>();
    if (n < lo || n > hi) refuse(field(key), range);
    return static_cast<int>(n);
  }
  bool boolean(const std::string& key, bool fallback) {
    if (!has(key)) return fallback;
    const json& j = raw(key);
    if (!j.is_boolean()) refuse(field(key), "expected true or false");
    return j.get<bool>();
  }
  std::string text(const std::string& key, std::optional<std::string> fallback = std::nullopt) {
    if (!has(key)) {
      if (!fallback) refuse(field(key), "missing");
      return *fallback;
    }
    const json& j = raw(key);
    if (!j.is_string()) refuse(field(key), "expected a text");
    std::string s = j.get<std::string>();
    // Since an empty text is refused, an empty string in the level data can stand for "not given",
    // as it does for a room's surface materials, a prop's tag and a material's texture.
    if (s.empty()) refuse(field(key), "expected a non-empty text");
    return s;
  }
  std::string choice(const std::string& key, std::initializer_list<const char*> options,
                     std::optional<std::string> fallback = std::nullopt) {
    if (!has(key) && fallback) return *fallback;
    const json& j = has(key) ? raw(key) : json();
    // Built before the missing test because both messages use it. For the options x and z it reads
    // "x" or "z", with the quotes.
    std::string expected;
    for (const char* o : options) expected += (expected.empty() ? "" : " or ") + std::string("\"") + o + "\"";
    if (!has(key)) refuse(field(key), "missing (expected " + expected + ")");
    if (j.is_string())
      for (const char* o : options)
        if (j.get<std::string>() == o) return o;
    refuse(field(key), "expected " + expected);
  }
  Vec3 vec3(const std::string& key, std::optional<Vec3> fallback = std::nullopt, float lo = -kMaxCoordinate,
            float hi = kMaxCoordinate) {
    if (!has(key)) {
      if (!fallback) refuse(field(key), "missing");
      return *fallback;
    }
    auto values = numbers(key, 3, 3, lo, hi);
    return Vec3(values[0], values[1], values[2]);
  }
  Vec2 vec2(const std::string& key) {
    auto values = numbers(key, 2, 2, -kMaxCoordinate, kMaxCoordinate);
    return Vec2(values[0], values[1]);
  }
  // Like vec3, but for extents: each component must be above 0 and at most kMaxSize.
  Vec3 size3(const std::string& key, std::optional<Vec3> fallback = std::nullopt) {
    if (!has(key) && fallback) return *fallback;
    if (!has(key)) refuse(field(key), "missing");
    auto values = numbers(key, 3, 3, 0.0f, kMaxSize);
    // The range test in numbers() includes its lower end, so a 0 gets through it and is caught
    // here. The message names the component: a flat box is refused at "size[1]".
    for (int i = 0; i < 3; ++i)
      if (values[i] <= 0.0f) refuse(at_index(field(key), i), "expected a size above 0");
    return Vec3(values[0], values[1], values[2]);
  }
  // Takes three or four channels, each from 0 to 4, so a colour may be brighter than 1. A missing
  // alpha is 1. Callers that need just the colour convert the result to a Vec3, which drops the
  // alpha.
  Vec4 color(const std::string& key) {
    auto values = numbers(key, 3, 4, 0.0f, 4.0f);
    return Vec4(values[0], values[1], values[2], values.size() == 4 ? values[3] : 1.0f);
  }
  // Reads a list of min_n to max_n numbers, all held to the same range. Because the length is
  // checked first, callers may index the result up to min_n without a test of their own.
  std::vector<float> numbers(const std::string& key, size_t min_n, size_t max_n, float lo, float hi) {
    if (!has(key)) refuse(field(key), "missing");
    const json& j = raw(key);
    std::string what = min_n == max_n ? std::to_string(min_n) : std::to_string(min_n) + " to " + std::to_string(max_n);
    if (!j.is_array() || j.size() < min_n || j.size() > max_n) refuse(field(key), "expected a list of " + what + " numbers");
    std::vector<float> out;
    for (size_t i = 0; i < j.size(); ++i) out.push_back(check_number(j[i], at_index(field(key), i), lo, hi));
    return out;
  }
  const json& list(const std::string& key, bool required = true) {
    // Static because the method returns a reference: an optional list that is absent must still
    // refer to something that lives on. Callers then loop over it zero times and need no special
    // case.
    static const json empty = json::array();
    if (!has(key)) {
      if (required) refuse(field(key), "missing");
      return empty;
    }
    const json& j = raw(key);
    if (!j.is_array()) refuse(field(key), "expected a list");
    return j;
  }
  // Every field must have been read.
  void finish() const {
    // Call this after the last read, since any key not yet fetched is taken for a mistake. Without
    // it a wall with "heigth": 5 would load with the default height of 3 and nobody would be told.
    for (auto it = v_.begin(); it != v_.end(); ++it)
      if (!seen_.count(it.key())) refuse(field(it.key()), "unknown field");
  }

  // Static so that numbers in nested lists, which have no key of their own, can be checked too;
  // the caller supplies the path.
  static float check_number(const json& j, const std::string& path, float lo, float hi) {
    if (!j.is_number()) refuse(path, "expected a number");
    double d = j.get<double>();
    // Has to come before the range test: a NaN compares false with both bounds and would pass it.
    // The range is tested on the double, before the value is narrowed to float.
    if (!std::isfinite(d)) refuse(path, "expected a finite number");
    if (d < lo || d > hi) {
      std::ostringstream s;
      s << "expected a number from " << lo << " to " << hi << " (got " << d << ")";
      refuse(path, s.str());
    }
    float f = static_cast<float>(d);
    if (!std::isfinite(f)) refuse(path, "expected a finite number");
    return f;
  }

 private:
  const json& v_;
  std::string path_;
  std::set<std::string> seen_;
};

// Builds the document as json::parse does, keeping track of where in it the text is, so that a
// fault of the text (bad syntax, a number beyond what a double holds such as 1e400) is refused
// with the JSON path of the value it was found in.
class TrackingSax {
 public:
  // Each event is passed on to the library's own builder, which fills root. Only parse_error is
  // not passed on: it is answered here, where the path is known.
  explicit TrackingSax(json& root) : dom_(root, false) {}

  // The builder's call is evaluated first and scalar() moves the index on afterwards, so if the
  // builder throws, where() still names the value it was busy with.
  bool null() { return scalar(dom_.null()); }
  bool boolean(bool v) { return scalar(dom_.boolean(v)); }
  bool number_integer(json::number_integer_t v) { return scalar(dom_.number_integer(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return scalar(dom_.number_unsigned(v)); }
  bool number_float(json::number_float_t v, const std::string& s) { return scalar(dom_.number_float(v, s)); }
  bool string(std::string& v) { return scalar(dom_.string(v)); }
  bool binary(json::binary_t& v) { return scalar(dom_.binary(v)); }
  bool start_object(std::size_t n) {
    // An array element that is itself an object or a list is not counted at its start but at its
    // end. Until then the parent's count is the index of this element, which is what where()
    // needs.
    frames_.push_back({false, 0, {}, false});
    return dom_.start_object(n);
  }
  bool key(std::string& k) {
    // The key stays until the next one replaces it, so it names the value being read for as long
    // as that lasts.
    frames_.back().key = k;
    frames_.back().has_key = true;
    return dom_.key(k);
  }
  bool end_object() {
    // The frame must go before scalar() runs, since scalar() counts in the last frame and that has
    // to be the parent. In the other order a finished object in a list would not move the list's
    // index on.
    frames_.pop_back();
    return scalar(dom_.end_object());
  }
  bool start_array(std::size_t n) {
    frames_.push_back({true, 0, {}, false});
    return dom_.start_array(n);
  }
  bool end_array() {
    frames_.pop_back();
    return scalar(dom_.end_array());
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    // A number can be written with thousands of digits; the cut keeps the message readable.
    std::string shown = token.size() > 40 ? token.substr(0, 40) + "..." : token;
    if (e.id == 406)  // a number beyond the range of its type
      error_ = where() + ": number out of range (" + shown + ")";
    else
      error_ = where() + ": not JSON (byte " + std::to_string(position) + ")";
    // Returning false ends the parse, and sax_parse then returns false to parse_level, which picks
    // the message up from error().
    return false;
  }

  // The path of the value being read ("(document)" at the top).
  std::string where() const {
    // Goes from the outermost frame inwards. For {"rooms": [{}, {"name": 1e400 the frames are an
    // object at key "rooms", an array with one element finished and an object at key "name", which
    // gives "rooms[1].name".
    std::string path;
    for (const Frame& f : frames_) {
      if (f.array)
        path = at_index(path, f.count);
      else if (f.has_key)
        path = at_key(path, f.key);
    }
    return path.empty() ? "(document)" : path;
  }
  const std::string& error() const { return error_; }

 private:
  struct Frame {
    bool array;
    size_t count;     // elements of an array read so far
    std::string key;  // the last key of an object
    // Tells an object whose first key is still to come from one with an empty key, since key is an
    // empty string in both cases.
    bool has_key;
  };
  // A value has ended: the array it is in moves on to its next element.
  bool scalar(bool ok) {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
    return ok;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  std::vector<Frame> frames_;
  std::string error_;
};

struct KindInfo {
  Kind kind;
  const char* name;
};
// Read in both directions: object() looks up the kind for a name in the file, kind_name() the name
// for a kind. A new kind needs a row here, or the file cannot use it and messages call it "?".
constexpr KindInfo kKinds[] = {
    {Kind::Prop, "prop"},
    {Kind::Light, "light"},
    {Kind::Door, "door"},
    {Kind::Lock, "lock"},
    {Kind::Drawer, "drawer"},
    {Kind::Chest, "chest"},
    {Kind::Hide, "hide"},
    {Kind::Item, "item"},
    {Kind::InjectionGun, "injection_gun"},
    {Kind::KeyPlace, "key_place"},
    {Kind::WayPoint, "way_point"},
    {Kind::Coin, "coin"},
    {Kind::CoinBoxPlace, "coin_box_place"},
    {Kind::KantaDoor, "kanta_door"},
    {Kind::SecurityDoor, "security_door"},
    {Kind::StunGunBox, "stun_gun_box"},
    {Kind::Locker, "locker"},
    {Kind::WoodenBox, "wooden_box"},
    {Kind::Safe, "safe"},
    {Kind::MainDoor, "main_door"},
    {Kind::Boat, "boat"},
    {Kind::VillainStart, "villain_start"},
    {Kind::Escape, "escape"},
    {Kind::Cutscene, "cutscene"},
};

// The cutscenes the builder knows how to make.
constexpr const char* kCutscenes[] = {"animCam", "CutSceneMainDoorLevelComplete", "BoatLevelComCutScene",
                                      "CutSceneGameOver"};

// Turns the parsed document into a Level, entry by entry, and throws Refused at the first fault.
// Level is half filled at that point, so it may be taken only after document() has returned.
class Parser {
 public:
  Level level;

  void document(const json& doc) {
    Reader r(doc, "");
    // Read first, so that a file of another format is told so instead of being refused for some
    // field that this one does not know. The range goes up to 1000 to let a 2 reach the message
    // about versions.
    int format = r.integer("format", std::nullopt, 1, 1000);
    if (format != 1) refuse("format", "version " + std::to_string(format) + " is not supported (expected 1)");
    level.name = r.text("name");
    level.storey_height = r.number("storey_height", 3.0f, 2.0f, 10.0f);
    // Must come before floors, walls, stairs, rooms and prop sets: material() refuses any name
    // that is not in level.materials yet.
    materials(r.raw("materials"));
    if (r.has("environment")) environment(r.raw("environment"));
    {
      Reader p(r.raw("player"), "player");
      level.player_at = p.vec3("at");
      level.player_yaw = p.number("yaw", 0.0f, -360.0f, 360.0f);
      p.finish();
    }
    const json& floors = r.list("floors");
    for (size_t i = 0; i < floors.size(); ++i) level.floors.push_back(slab(floors[i], at_index("floors", i)));
    const json& walls = r.list("walls");
    for (size_t i = 0; i < walls.size(); ++i) level.walls.push_back(wall(walls[i], at_index("walls", i)));
    const json& stairs = r.list("stairs", false);
    for (size_t i = 0; i < stairs.size(); ++i) level.stairs.push_back(flight(stairs[i], at_index("stairs", i)));
    const json& rooms = r.list("rooms");
    for (size_t i = 0; i < rooms.size(); ++i) level.rooms.push_back(room(rooms[i], at_index("rooms", i)));
    if (r.has("prop_sets")) prop_sets(r.raw("prop_sets"));
    // The document's own fields are settled before cross_check(), which no longer looks at the
    // JSON but at the filled level, and so needs all rooms and prop sets in place.
    r.finish();
    cross_check();
  }

 private:
  void materials(const json& j) {
    if (!j.is_object() || j.empty()) refuse("materials", "expected an object of named materials");
    for (auto it = j.begin(); it != j.end(); ++it) {
      Reader m(it.value(), "materials." + it.key());
      Material mat;
      mat.color = m.color("color");
      if (m.has("emission")) mat.emission = Vec3(m.color("emission"));
      if (m.has("texture")) {
        std::string t = m.text("texture");
        // "none" is accepted and has the same effect as leaving the field out: the texture name
        // stays empty.
        if (t != "none" && !engine::TextureGenerator::known(t)) {
          std::string names;
          for (std::string_view n : engine::TextureGenerator::names()) names += std::string(names.empty() ? "" : ", ") + std::string(n);
          refuse(m.field("texture"), "no texture named \"" + t + "\" (textures: none, " + names + ")");
        }
        if (t != "none") mat.texture = t;
        mat.planks = t == "planks";
      }
      // The lower limit also keeps the value away from 0, as HouseSurfaces divides its texture
      // coordinates by it.
      mat.texture_size = m.number("texture_size", 1.0f, 0.05f, 50.0f);
      mat.invisible = m.boolean("invisible", false);
      m.finish();
      level.materials[it.key()] = mat;
    }
  }

  // Without this section the defaults of Environment stand. Once it is there, fog_color and
  // ambient are required, and so are direction and color inside "moon".
  void environment(const json& j) {
    Reader r(j, "environment");
    Environment& e = level.environment;
    e.fog_color = Vec3(r.color("fog_color"));
    e.fog_start = r.number("fog_start", 2.0f, 0.0f, 1000.0f);
    e.fog_end = r.number("fog_end", 16.0f, 0.0f, 1000.0f);
    // Compares the values after defaults are filled in. A file that gives fog_start as 20 and
    // leaves fog_end out is refused, because the default end of 16 lies before it.
    if (e.fog_end <= e.fog_start) refuse(r.field("fog_end"), "must be beyond fog_start");
    e.ambient = Vec3(r.color("ambient"));
    if (r.has("moon")) {
      Reader m(r.raw("moon"), r.field("moon"));
      e.moon_direction = m.vec3("direction", std::nullopt, -360.0f, 360.0f);
      e.moon_color = Vec3(m.color("color"));
      e.moon_intensity = m.number("intensity", 0.35f, 0.0f, 10.0f);
      m.finish();
    }
    r.finish();
  }

  // Reads a reference to a material and makes sure that it exists. Later code relies on this:
  // HouseSurfaces looks names up with at(), which throws for an unknown one. The key differs for a
  // room's surfaces, which are "floor", "walls" and "ceiling".
  std::string material(Reader& r, const std::string& key = "material") {
    std::string name = r.text(key);
    if (!level.materials.count(name)) refuse(r.field(key), "no material named \"" + name + "\"");
    return name;
  }

  Slab slab(const json& j, const std::string& path) {
    Reader r(j, path);
    Slab s;
    s.path = path;
    s.name = r.text("name");
    s.center = r.vec3("center");
    s.size = r.size3("size");
    s.material = material(r);
    s.walk = r.boolean("walk", true);
    r.finish();
    return s;
  }

  Wall wall(const json& j, const std::string& path) {
    Reader r(j, path);
    Wall w;
    w.path = path;
    w.from = r.vec2("from");
    w.to = r.vec2("to");
    // The y of these 2D points is the level's z. The comparison is exact, so a wall that is even
    // slightly slanted is refused; the rest of this method relies on one axis being constant.
    if (w.from.x != w.to.x && w.from.y != w.to.y) refuse(r.field("to"), "walls run along x or along z");
    if (w.from == w.to) refuse(r.field("to"), "the wall has no length");
    w.y = r.number("y", 0.0f);
    w.height = r.number("height", 3.0f, 0.01f, 50.0f);
    w.thickness = r.number("thickness", 0.2f, 0.01f, 5.0f);
    w.material = material(r);
    const json& openings = r.list("openings", false);
    bool along_x = w.from.y == w.to.y;
    // The ends may be given in either order, so they are sorted here. A wall from [6, 2] to [1, 2]
    // runs along x with lo 1 and hi 6.
    float lo = along_x ? std::min(w.from.x, w.to.x) : std::min(w.from.y, w.to.y);
    float hi = along_x ? std::max(w.from.x, w.to.x) : std::max(w.from.y, w.to.y);
    for (size_t i = 0; i < openings.size(); ++i) {
      Reader o(openings[i], at_index(r.field("openings"), i));
      Opening op;
      op.at = o.number("at");
      op.width = o.number("width", 1.2f, 0.1f, 50.0f);
      op.height = o.number("height", 2.1f, 0.1f, 50.0f);
      op.sill = o.number("sill", 0.0f, 0.0f, 50.0f);
      // The position is absolute, not measured from the wall's start. In a wall from 1 to 6, an
      // opening at 2 that is 1.2 wide covers 1.4 to 2.6 and fits; at 1.5 it would begin at 0.9 and
      // is refused.
      if (op.at - op.width / 2 < lo || op.at + op.width / 2 > hi) refuse(o.field("at"), "the opening does not fit in the wall");
      // Sill and height are measured from the foot of the wall, so w.y plays no part in this test.
      if (op.sill + op.height > w.height) refuse(o.field("height"), "the opening is taller than the wall");
      o.finish();
      w.openings.push_back(op);
    }
    // Windows are drawn only: the wall stays whole for bodies, rays and the navmesh.
    const json& windows = r.list("windows", false);
    for (size_t i = 0; i < windows.size(); ++i) {
      Reader o(windows[i], at_index(r.field("windows"), i));
      Opening win;
      win.at = o.number("at");
      win.width = o.number("width", 1.0f, 0.2f, 10.0f);
      win.height = o.number("height", 1.2f, 0.2f, 10.0f);
      win.sill = o.number("sill", 0.9f, 0.0f, 10.0f);
      if (win.at - win.width / 2 < lo || win.at + win.width / 2 > hi) refuse(o.field("at"), "the window does not fit in the wall");
      if (win.sill + win.height > w.height) refuse(o.field("height"), "the window is taller than the wall");
      // Needs the openings read first. The two overlap when their centres are closer than half the
      // sum of the widths and their height ranges cross. An opening at 2, 1.2 wide and 2.1 high,
      // refuses a default window at 3: the distance 1 is below 1.1, and the sill at 0.9 is below
      // 2.1. At 3.5 the window is accepted.
      for (const Opening& op : w.openings)
        if (std::abs(op.at - win.at) < (op.width + win.width) / 2 && win.sill < op.sill + op.height && op.sill < win.sill + win.height)
          refuse(o.field("at"), "the window overlaps an opening of the wall");
      o.finish();
      w.windows.push_back(win);
    }
    r.finish();
    return w;
  }

  Stairs flight(const json& j, const std::string& path) {
    Reader r(j, path);
    Stairs s;
    s.path = path;
    s.name = r.text("name");
    auto x = r.numbers("x", 2, 2, -kMaxCoordinate, kMaxCoordinate);
    // Catches swapped ends as well, since the difference is then negative.
    if (x[1] - x[0] < 0.5f) refuse(r.field("x"), "the flight must be at least 0.5 wide (min, max)");
    s.x_min = x[0];
    s.x_max = x[1];
    s.z = r.number("z");
    s.y = r.number("y", 0.0f);
    s.risers = r.integer("risers", std::nullopt, 1, 100);
    s.rise = r.number("rise", std::nullopt, 0.05f, 0.5f);
    s.run = r.number("run", std::nullopt, 0.1f, 1.0f);
    // The default is computed from y, rise and risers, so those have to be set by now. With y 0
    // and 15 risers of 0.2 the flight ends at 3.0 and the volume at 3.3.
    s.volume_top = r.number("volume_top", s.top_y() + 0.3f);
    if (s.volume_top <= s.y) refuse(r.field("volume_top"), "must be above the foot of the flight");
    s.material = material(r);
    r.finish();
    return s;
  }

  Room room(const json& j, const std::string& path) {
    Reader r(j, path);
    Room room;
    room.path = path;
    room.name = r.text("name");
    room.storey = r.integer("storey", 0, 0, 9);
    room.min = r.vec2("min");
    room.max = r.vec2("max");
    // Makes sure that every room has an area, and that min and max can be used as lower and upper
    // bounds without sorting them, as HouseSurfaces::room_at does.
    if (room.max.x <= room.min.x || room.max.y <= room.min.y) refuse(r.field("max"), "must lie beyond min on both axes");
    room.outside = r.boolean("outside", false);
    room.reverb = room.outside ? engine::RoomReverb::Outside : engine::RoomReverb::None;
    if (r.has("reverb")) {
      const std::string name = r.choice("reverb", {"none", "small-room", "bathroom", "hall", "stairwell", "outside"});
      // The result is dereferenced without a test, so a name may be added to the choices above
      // only if room_reverb_from_name knows it.
      room.reverb = *engine::room_reverb_from_name(name);
    }
    if (r.has("materials")) {
      Reader m(r.raw("materials"), r.field("materials"));
      if (m.has("floor")) room.floor_material = material(m, "floor");
      if (m.has("walls")) room.wall_material = material(m, "walls");
      if (m.has("ceiling")) room.ceiling_material = material(m, "ceiling");
      m.finish();
    }
    // Read after the name and the storey, because object() copies both from the room into each
    // entry.
    const json& objects = r.list("objects");
    for (size_t i = 0; i < objects.size(); ++i)
      room.objects.push_back(object(objects[i], at_index(r.field("objects"), i), room));
    r.finish();
    return room;
  }

  // Reads one entry of any kind, for rooms, containers and prop sets alike. Just the fields of its
  // kind are read and set; the others keep the defaults of Object, and finish() refuses them if
  // the file gives them.
  Object object(const json& j, const std::string& path, const Room& room) {
    Reader r(j, path);
    Object o;
    o.path = path;
    o.room = room.name;
    o.storey = room.storey;
    std::string kind = r.text("kind");
    bool known = false;
    for (const KindInfo& k : kKinds)
      if (kind == k.name) {
        o.kind = k.kind;
        known = true;
      }
    if (!known) refuse(r.field("kind"), "unknown kind \"" + kind + "\"");

    // The part that doors of every sort share. The width and height passed in are the defaults for
    // the kind; "wall" is reduced to its first letter, as Object keeps it as a char.
    auto door_like = [&](float width, float height) {
      o.at = r.vec3("at");
      o.wall = r.choice("wall", {"x", "z"}, "x")[0];
      o.width = r.number("width", width, 0.3f, 10.0f);
      o.height = r.number("height", height, 0.3f, 10.0f);
    };
    switch (o.kind) {
      case Kind::Prop:
        o.name = r.text("name");
        o.at = r.vec3("center");
        o.size = r.size3("size");
        o.yaw = r.number("yaw", 0.0f, -360.0f, 360.0f);
        o.material = material(r);
        o.shape = r.choice("shape", {"box", "cylinder", "sphere", "capsule"}, "box");
        o.collide = r.boolean("collide", true);
        // Depends on collide, so that has to be read first: a prop that bodies pass through is
        // left out of the navmesh bake unless the file says otherwise.
        o.nav = nav(r, o.collide ? Nav::Block : Nav::None);
        if (r.has("tag")) o.tag = r.text("tag");
        break;
      case Kind::Light:
        o.at = r.vec3("at");
        o.color = Vec3(r.color("color"));
        o.intensity = r.number("intensity", 1.0f, 0.0f, 20.0f);
        o.range = r.number("range", 5.0f, 0.1f, 200.0f);
        o.flicker = r.boolean("flicker", false);
        break;
      case Kind::Door:
        o.name = r.text("name");
        door_like(1.2f, 2.1f);
        o.hinge_right = r.choice("hinge", {"Left", "Right"}) == "Right";
        o.swing = r.number("swing", 165.0f, 10.0f, 180.0f);
        break;
      case Kind::Lock:
        // Limited to the locks with a bar, so 0 or 1. cross_check() uses the index directly into
        // an array of that size.
        o.index = r.integer("index", std::nullopt, 0, kLockBars - 1);
        o.door = r.text("door");
        break;
      case Kind::Drawer: {
        o.name = r.text("name");
        o.at = r.vec3("center");
        o.size = r.size3("size");
        o.material = material(r);
        Reader open(r.raw("open"), r.field("open"));
        // Exactly one of the two is accepted. If both are given, "move" is taken, "turn" stays
        // unread and open.finish() refuses it.
        if (open.has("move")) {
          o.open_move = open.vec3("move", std::nullopt, -3.0f, 3.0f);
          // Measures the length of the whole move, not each axis: 0.03 along both x and y makes
          // about 0.042 and is too little.
          if (glm::length(o.open_move) < 0.05f) refuse(open.field("move"), "the drawer must move at least 0.05");
        } else if (open.has("turn")) {
          o.open_turn = open.number("turn", std::nullopt, -180.0f, 180.0f);
          o.hinge_right = open.choice("hinge", {"Left", "Right"}) == "Right";
        } else {
          refuse(open.path(), "expected \"move\" or \"turn\"");
        }
        open.finish();
        contents(r, o);
        break;
      }
      case Kind::Chest:
        o.name = r.text("name");
        o.at = r.vec3("center");
        o.size = r.size3("size");
        break;
      case Kind::Hide:
        o.name = r.text("name");
        o.at = r.vec3("center");
        o.size = r.size3("size");
        o.eye = r.vec3("eye");
        o.look_at = r.vec3("look_at");
        break;
      case Kind::Item: {
        std::string item = r.text("item");
        o.item = item_index(item);
        if (o.item < 0) refuse(r.field("item"), "unknown item \"" + item + "\"");
        // An item has no name field of its own; it goes by its item name, while o.item holds the
        // index in kItemNames.
        o.name = item;
        o.at = r.vec3("at");
        o.yaw = r.number("yaw", 0.0f, -360.0f, 360.0f);
        break;
      }
      case Kind::KeyPlace:
        // One more value than for a lock, 0 to 2, because the last key belongs to the safe, which
        // has no bar. cross_check() indexes its array of places with it.
        o.index = r.integer("key", std::nullopt, 0, kLockEntries - 1);
        o.at = r.vec3("at");
        break;
      case Kind::InjectionGun:
      case Kind::WayPoint:
      case Kind::Coin:
      case Kind::CoinBoxPlace:
      case Kind::VillainStart:
        o.at = r.vec3("at");
        break;
      case Kind::KantaDoor: {
        door_like(1.2f, 2.1f);
        const json& buttons = r.list("buttons");
        if (buttons.size() != 2) refuse(r.field("buttons"), "expected two buttons, one on each side");
        // Each button is a list inside a list, without a key that vec3() could read, so the
        // numbers are checked one by one. Nesting at_index gives paths such as
        // "rooms[0].objects[3].buttons[1][2]".
        for (size_t i = 0; i < buttons.size(); ++i) {
          std::vector<float> v;
          if (!buttons[i].is_array() || buttons[i].size() != 3) refuse(at_index(r.field("buttons"), i), "expected a list of 3 numbers");
          for (size_t k = 0; k < 3; ++k)
            v.push_back(Reader::check_number(buttons[i][k], at_index(at_index(r.field("buttons"), i), k), -kMaxCoordinate,
                                             kMaxCoordinate));
          o.buttons.push_back(Vec3(v[0], v[1], v[2]));
        }
        o.alert_point = r.vec3("alert_point");
        break;
      }
      case Kind::SecurityDoor:
        door_like(1.2f, 2.1f);
        break;
      case Kind::MainDoor:
        door_like(1.2f, 2.1f);
        break;
      case Kind::StunGunBox:
      case Kind::Locker:
      case Kind::WoodenBox:
        o.at = r.vec3("center");
        // Of these three only the stun gun box may hold items. A "contains" in the other two stays
        // unread and is refused by finish() below.
        if (o.kind == Kind::StunGunBox) contents(r, o);
        break;
      case Kind::Safe:
        o.at = r.vec3("center");
        o.keypad = r.vec3("keypad");
        break;
      case Kind::Boat:
        o.at = r.vec3("at");
        o.finish_distance = r.number("finish_distance", 60.0f, 10.0f, 400.0f);
        break;
      case Kind::Escape:
        o.at = r.vec3("center");
        o.size = r.size3("size");
        break;
      case Kind::Cutscene: {
        o.name = r.text("name");
        bool ok = false;
        // The name must be one of kCutscenes. cross_check() builds on this: it has to look for
        // repeated and absent names, but not for strange ones.
        for (const char* c : kCutscenes) ok = ok || o.name == c;
        if (!ok) refuse(r.field("name"), "unknown cutscene \"" + o.name + "\"");
        o.eye = r.vec3("eye");
        o.look_at = r.vec3("look_at");
        break;
      }
    }
    // Runs after the switch, when the fields of the entry's kind have been read. This is what
    // refuses a "swing" on a prop, for example.
    r.finish();
    return o;
  }

  Nav nav(Reader& r, Nav fallback) {
    if (!r.has("nav")) return fallback;
    std::string n = r.choice("nav", {"block", "walk", "none"});
    return n == "block" ? Nav::Block : n == "walk" ? Nav::Walk : Nav::None;
  }

  // Items put inside a drawer or box (they move with it and are reached once it is open).
  void contents(Reader& r, Object& o) {
    const json& inside = r.list("contains", false);
    Room room;
    room.name = o.room;
    room.storey = o.storey;
    for (size_t i = 0; i < inside.size(); ++i) {
      std::string p = at_index(r.field("contains"), i);
      // The kind is checked before the entry is read, so that containers nested in containers
      // are refused at the first level instead of being read to any depth.
      if (inside[i].is_object()) {
        // An entry with no kind, or with one that is not a text, passes this test on purpose:
        // object() refuses it with a message that fits better.
        auto kind = inside[i].find("kind");
        if (kind != inside[i].end() && kind->is_string() && *kind != "item" && *kind != "injection_gun")
          refuse(p + ".kind", "only items can be put inside");
      }
      Object c = object(inside[i], p, room);
      if (c.kind != Kind::Item && c.kind != Kind::InjectionGun) refuse(p + ".kind", "only items can be put inside");
      o.contains.push_back(std::move(c));
    }
  }

  void prop_sets(const json& j) {
    Reader r(j, "prop_sets");
    // Props of a set belong to no room, so they get an empty room name and storey 0. They are
    // stored apart from the rooms, so all_objects() does not return them and the counts in
    // cross_check() leave them out.
    Room none;
    const json& explore = r.list("explore", false);
    if (explore.size() > static_cast<size_t>(kMaxExploreSets))
      refuse(r.field("explore"), "expected at most " + std::to_string(kMaxExploreSets) + " explore sets");
    for (size_t i = 0; i < explore.size(); ++i) {
      std::string p = at_index("prop_sets.explore", i);
      if (!explore[i].is_array()) refuse(p, "expected a list of props");
      std::vector<Object> set;
      for (size_t k = 0; k < explore[i].size(); ++k) set.push_back(prop_only(explore[i][k], at_index(p, k), none));
      level.explore_sets.push_back(std::move(set));
    }
    const json& practice = r.list("practice", false);
    for (size_t k = 0; k < practice.size(); ++k)
      level.practice_props.push_back(prop_only(practice[k], at_index("prop_sets.practice", k), none));
    r.finish();
  }

  // The entry is read as a whole before its kind is tested, so a fault inside it is reported ahead
  // of the wrong kind.
  Object prop_only(const json& j, const std::string& path, const Room& room) {
    Object o = object(j, path, room);
    if (o.kind != Kind::Prop) refuse(path + ".kind", "prop sets hold only props");
    return o;
  }

  // References between entries, and what the house needs exactly once.
  void cross_check() {
    std::map<Kind, int> count;
    std::set<std::string> door_names;
    std::array<const Object*, kLockBars> locks{};
    for (const Object* o : level.all_objects()) {
      ++count[o->kind];
      if (o->kind == Kind::Door) {
        // A lock names its door, and find_door() returns the first match, so a second door of the
        // same name would make both ambiguous.
        if (!door_names.insert(o->name).second) refuse(o->path + ".name", "a second door named \"" + o->name + "\"");
      }
    }
    // A second pass, because a lock may stand before its door in the file; the set of door names
    // is complete only after the first one.
    for (const Object* o : level.all_objects()) {
      if (o->kind != Kind::Lock) continue;
      if (!door_names.count(o->door)) refuse(o->path + ".door", "no door named \"" + o->door + "\"");
      if (locks[o->index]) refuse(o->path + ".index", "lock " + std::to_string(o->index) + " is given twice");
      locks[o->index] = o;
    }
    // Repeated indices were refused above, so after this loop each bar has exactly one lock.
    for (int i = 0; i < kLockBars; ++i)
      if (!locks[i]) refuse("rooms", "no lock with index " + std::to_string(i));
    // Every key needs at least two places: the shuffle never uses the last one.
    std::array<int, kLockEntries> places{};
    for (const Object* o : level.objects_of(Kind::KeyPlace)) ++places[o->index];
    for (int i = 0; i < kLockEntries; ++i)
      if (places[i] < 2)
        refuse("rooms", "key " + std::to_string(i) + " needs at least two key places (the last one is never used)");
    auto exactly_one = [&](Kind k) {
      // A kind that does not occur has no entry in the map yet; operator[] then adds one with 0,
      // and the message says "found 0".
      if (count[k] != 1)
        refuse("rooms", std::string("expected exactly one ") + std::string(kind_name(k)) + " (found " +
                            std::to_string(count[k]) + ")");
    };
    for (Kind k : {Kind::MainDoor, Kind::Boat, Kind::KantaDoor, Kind::SecurityDoor, Kind::StunGunBox, Kind::Locker,
                   Kind::WoodenBox, Kind::Safe, Kind::VillainStart, Kind::Escape, Kind::InjectionGun})
      exactly_one(k);
    if (count[Kind::WayPoint] < 1) refuse("rooms", "expected at least one way_point");
    // Both storeys of items: the main door and the boat need every one of these.
    std::array<int, kItemNames.size()> items{};
    // Items inside drawers and boxes are counted too, since objects_of() goes through
    // all_objects(). The index is in range because object() refused unknown names.
    for (const Object* o : level.objects_of(Kind::Item)) ++items[o->item];
    for (size_t i = 0; i < items.size(); ++i) {
      // The handle and the boat key and door wheel are made by their assemblies (safe, locker, box).
      bool made = kItemNames[i] == "handle" || kItemNames[i] == "boat_key" || kItemNames[i] == "door_wheel";
      // Of the 15 names three are made by assemblies and must be absent here. The other twelve
      // need at least one item each; more than one is allowed.
      if (made && items[i] > 0) refuse("rooms", "the " + std::string(kItemNames[i]) + " is placed by its assembly, not as an item");
      if (!made && items[i] == 0) refuse("rooms", "no " + std::string(kItemNames[i]) + " in the house");
    }
    std::set<std::string> cutscenes;
    for (const Object* o : level.objects_of(Kind::Cutscene))
      if (!cutscenes.insert(o->name).second) refuse(o->path + ".name", "the cutscene \"" + o->name + "\" is given twice");
    for (const char* c : kCutscenes)
      if (!cutscenes.count(c)) refuse("rooms", std::string("no cutscene \"") + c + "\"");
    // Also catches a file without any "prop_sets", a section that document() treats as optional.
    if (level.explore_sets.empty()) refuse("prop_sets.explore", "expected at least one explore set");
  }
};

// Adds a container before what lies in it, which gives the file order. The pointers lead into the
// level itself, so they hold only as long as the level lives and its lists are not changed.
void collect(const Object& o, std::vector<const Object*>& out) {
  out.push_back(&o);
  for (const Object& c : o.contains) collect(c, out);
}

}  // namespace

std::string_view kind_name(Kind kind) {
  for (const KindInfo& k : kKinds)
    if (k.kind == kind) return k.name;
  return "?";
}

int item_index(std::string_view name) {
  for (size_t i = 0; i < kItemNames.size(); ++i)
    if (kItemNames[i] == name) return static_cast<int>(i);
  return -1;
}

std::vector<const Object*> Level::all_objects() const {
  std::vector<const Object*> out;
  for (const Room& r : rooms)
    for (const Object& o : r.objects) collect(o, out);
  return out;
}

// Collects the whole house anew on each call and then filters it; a caller that needs the result
// repeatedly should keep it.
std::vector<const Object*> Level::objects_of(Kind kind) const {
  std::vector<const Object*> out;
  for (const Object* o : all_objects())
    if (o->kind == kind) out.push_back(o);
  return out;
}

// Finds entries of kind Door alone, not the kanta, security or main door. Null when there is no
// such name.
const Object* Level::find_door(std::string_view name) const {
  for (const Object* o : all_objects())
    if (o->kind == Kind::Door && o->name == name) return o;
  return nullptr;
}

// Works in two steps: the text becomes a JSON document, then the Parser makes a Level of it. A
// fault in either one ends with an empty level and a message in error.
LoadResult parse_level(std::string_view json_text) {
  LoadResult result;
  json doc;
  // The JSON library reports faults of the text (bad syntax, numbers it cannot hold) to the
  // reader of the text; none of them may escape as an exception.
  TrackingSax sax(doc);
  bool parsed = false;
  try {
    // Text after the end of the document counts as a fault as well, as sax_parse is strict by
    // default.
    parsed = json::sax_parse(json_text.begin(), json_text.end(), &sax);
  } catch (const json::exception& e) {
    result.error = sax.where() + ": not JSON (" + e.what() + ")";
    return result;
  }
  if (!parsed) {
    result.error = sax.error().empty() ? "(document): not JSON" : sax.error();
    return result;
  }
  try {
    Parser p;
    p.document(doc);
    // Reached only if document() did not throw, which is why no partly filled level can get out.
    result.level = std::move(p.level);
  } catch (const Refused& r) {
    result.error = r.message;
  } catch (const json::exception& e) {
    result.error = std::string("(document): ") + e.what();
  } catch (const std::exception& e) {
    result.error = std::string("(document): ") + e.what();
  }
  return result;
}

LoadResult load_level(const std::filesystem::path& file) {
  // Opened as binary so that line ends are not translated on any platform; the byte position in a
  // syntax error then matches the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    LoadResult r;
    r.error = file.string() + ": cannot read the level file";
    return r;
  }
  std::ostringstream s;
  s << in.rdbuf();
  LoadResult r = parse_level(s.str());
  // Puts the file name before the path in the document, as in "house.json: rooms[0].name:
  // missing". A file that cannot be opened is reported above with its full path instead.
  if (!r) r.error = file.filename().string() + ": " + r.error;
  return r;
}

// Both folders are fixed when the program is built, through macros. One that is not defined leaves
// its path empty, and the choice is left to find_asset_directory.
std::filesystem::path assets_dir() {
#ifdef HE_SOURCE_ASSETS_DIR
  const std::filesystem::path source = HE_SOURCE_ASSETS_DIR;
#else
  const std::filesystem::path source;
#endif
#ifdef HE_INSTALL_ASSETS_DIR
  const std::filesystem::path installed = HE_INSTALL_ASSETS_DIR;
#else
  const std::filesystem::path installed;
#endif
  return engine::find_asset_directory("levels", installed, source);
}

std::filesystem::path house_file() { return assets_dir() / "levels" / "house.json"; }

}  // namespace level
