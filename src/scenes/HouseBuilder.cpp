#include "scenes/HouseBuilder.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LightFlicker.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "figures/FigureBuilder.h"
#include "figures/ItemModels.h"
#include "figures/PropModels.h"
#include "figures/StandIn.h"
#include "engine/render/TextureGenerator.h"
#include "game/avatar/ChestBox.h"
#include "game/avatar/Coin.h"
#include "game/avatar/ChestBoxManager.h"
#include "game/avatar/Drawer_System.h"
#include "game/avatar/Door.h"
#include "game/flow/BoatRun.h"
#include "scenes/HouseDressing.h"
#include "scenes/HouseSurfaces.h"

namespace scenes {

using namespace engine;
using level::Kind;
using level::Nav;

namespace {

Quat yaw_of(float degrees) { return quat_from_euler(Vec3(0.0f, degrees, 0.0f)); }

// A barred doorway's area across its wall: the opening (and a little beside it) and 0.7 m of
// floor on each side of a 0.2 m wall, so that no polygon joins the rooms while it is closed.
constexpr float kDoorwayAreaDepth = 1.6f;
// Added once to the full width, so it gives 0.2 m at each side: a doorway 1.0 m wide gets an area
// 1.4 m long.
constexpr float kDoorwayAreaMargin = 0.4f;

class Builder {
 public:
  Builder(World& w, const level::Level& lvl) : w_(w), lvl_(lvl), surfaces_(lvl) {}

  House build() {
    house_.items.resize(level::kItemNames.size());
    root_ = &w_.create("House");
    navAreas_ = &w_.create("Nav areas", root_);
    build_structure();
    HouseDressing(w_, *root_, lvl_, surfaces_).build();
    surfaces_.build(w_, *root_);
    // The villains' home first: way points and the start are filled in by the rooms.
    GameObject& evil = w_.create("EvilHome");
    evil.set_active(false);
    house_.evilHome = evil;
    GameObject& points = w_.create("WayPoints");
    build_rooms();
    for (const level::Object* lock : lvl_.objects_of(Kind::Lock)) this->lock(*lock);
    build_keys();
    build_way_points(points);
    build_prop_sets();
    return house_;
  }

 private:
  // ---- The steps of the house

  // Floors, walls and stairs.
  void build_structure() {
    for (const level::Slab& s : lvl_.floors) slab(s);
    for (const level::Wall& wall : lvl_.walls) this->wall(wall);
    for (const level::Stairs& s : lvl_.stairs) stairs(s);
  }

  // Each room under the house, with what the level puts in it.
  void build_rooms() {
    for (const level::Room& room : lvl_.rooms) {
      GameObject& r = w_.create(room.name, root_);
      for (const level::Object& o : room.objects) object(o, r);
    }
  }

  // The lock controller's keys, "Key" named by their entry; the shuffle puts and shows them.
  void build_keys() {
    static const Vec4 colors[] = {{0.9f, 0.75f, 0.2f, 1}, {0.75f, 0.75f, 0.8f, 1}, {0.3f, 0.7f, 0.9f, 1}};
    static_assert(std::size(colors) == level::kLockEntries, "a colour per key");
    GameObject& keys = w_.create("Keys of the locks");
    for (int i = 0; i < level::kLockEntries; ++i) {
      GameObject& key = w_.create(std::to_string(i), &keys);
      key.set_tag("Key");
      look("Key look", PrimitiveType::Box, Vec3(0.0f, 0.015f, 0.0f), Vec3(0.12f, 0.025f, 0.04f), colors[i], key, Vec3(colors[i]) * 0.25f);
      look("Key ring", PrimitiveType::Cylinder, Vec3(-0.07f, 0.015f, 0.0f), Vec3(0.05f, 0.02f, 0.05f), colors[i], key);
      key.add_component<BoxCollider>().set_size(Vec3(0.2f, 0.1f, 0.12f));
      key.set_active(false);
      house_.entries[i].key = key;
    }
  }

  // The villains' patrol points, in file order.
  void build_way_points(GameObject& points) {
    int n = 0;
    for (const level::Object* wp : lvl_.objects_of(Kind::WayPoint)) {
      GameObject& p = w_.create("WayPoint " + std::to_string(n++), &points);
      p.transform().set_position(wp->at);
      house_.wayPoints.push_back(p);
    }
  }

  // The explore sets and the practice props, hidden until the game manager shows one; each set's
  // clutter is a nav area of its own.
  void build_prop_sets() {
    for (size_t i = 0; i < lvl_.explore_sets.size(); ++i) {
      GameObject& set = w_.create("LandObjectExplore " + std::to_string(i));
      for (const level::Object& p : lvl_.explore_sets[i]) {
        prop(p, set);
        clutter_area(p, kFirstExploreSetArea + static_cast<int>(i));
      }
      set.set_active(false);
      house_.exploreSets.push_back(set);
    }
    GameObject& practice = w_.create("LandObjectPracticeExplorer");
    for (const level::Object& p : lvl_.practice_props) {
      prop(p, practice);
      clutter_area(p, kPracticePropsArea);
    }
    practice.set_active(false);
    house_.practiceProps = practice;
  }

 private:
  // ---- Primitives

  const level::Material& mat(const std::string& name) const { return lvl_.materials.at(name); }

  // A primitive of full extents `size` centred at `center` (world, or local under `parent`).
  GameObject& solid(const std::string& name, PrimitiveType type, Vec3 center, Vec3 size, const std::string& material,
                    GameObject* parent, bool collide, Nav nav, float yaw = 0.0f, bool local = false) {
    GameObject& o = w_.create(name, parent);
    if (local) {
      o.transform().set_local_position(center);
      o.transform().set_local_rotation(yaw_of(yaw));
    } else {
      o.transform().set_position(center);
      o.transform().set_rotation(yaw_of(yaw));
    }
    Vec3 scale = size;
    if (type == PrimitiveType::Cylinder || type == PrimitiveType::Capsule) scale.y = size.y / 2.0f;
    o.transform().set_local_scale(scale);
    const level::Material& m = mat(material);
    if (!m.invisible) o.add_component<MeshRenderer>(type, make_material(m));
    Vec3 unit = (type == PrimitiveType::Cylinder || type == PrimitiveType::Capsule) ? Vec3(1.0f, 2.0f, 1.0f) : Vec3(1.0f);
    if (collide) o.add_component<BoxCollider>().set_size(unit);
    if (nav != Nav::None) {
      NavMeshSource& src = o.add_component<NavMeshSource>();
      src.set_box(unit);
      src.walkable = nav == Nav::Walk;
    }
    return o;
  }
  GameObject& box(const std::string& name, Vec3 center, Vec3 size, const std::string& material, GameObject* parent,
                  bool collide = true, Nav nav = Nav::Block) {
    return solid(name, PrimitiveType::Box, center, size, material, parent, collide, nav);
  }
  // A piece of the house's structure: its collider and nav source like box(), its faces drawn by
  // the room's merged surfaces.
  GameObject& structure_box(const std::string& name, Vec3 center, Vec3 size, const std::string& material,
                            GameObject* parent, Nav nav, HouseSurfaces::Role role, bool collide = true) {
    GameObject& o = w_.create(name, parent);
    o.transform().set_position(center);
    o.transform().set_local_scale(size);
    if (collide) o.add_component<BoxCollider>().set_size(Vec3(1.0f));
    if (nav != Nav::None) {
      NavMeshSource& src = o.add_component<NavMeshSource>();
      src.set_box(Vec3(1.0f));
      src.walkable = nav == Nav::Walk;
    }
    surfaces_.add_box(center, size, material, role);
    return o;
  }
  // A mesh-only piece under `parent`, placed in its local space (no collider, no nav).
  GameObject& look(const std::string& name, PrimitiveType type, Vec3 local, Vec3 size, Vec4 color, GameObject& parent,
                   Vec3 emission = Vec3(0.0f)) {
    GameObject& o = w_.create(name, &parent);
    o.transform().set_local_position(local);
    Vec3 scale = size;
    if (type == PrimitiveType::Cylinder || type == PrimitiveType::Capsule) scale.y = size.y / 2.0f;
    o.transform().set_local_scale(scale);
    Material m = Material::of_color(color);
    m.emission = emission;
    o.add_component<MeshRenderer>(type, m);
    return o;
  }
  // A collider that the aim passes through (Ignore Raycast layer), local to `body`'s object: it
  // joins that object's rigid body, so a released lock or plank still lies on the floor once the
  // collider that took the aim is removed.
  void rest_collider(GameObject& body, Vec3 local, Vec3 size) {
    GameObject& r = w_.create("Rest", &body);
    r.set_layer(kIgnoreRaycastLayer);
    r.transform().set_local_position(local);
    r.add_component<BoxCollider>().set_size(size);
  }
  // An empty object at a world point.
  GameObject& point(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
    GameObject& o = w_.create(name, parent);
    o.transform().set_position(at);
    return o;
  }
  // A pivot with a box collider and a mesh offset from it: turning the pivot swings the piece
  // about the pivot (hinged lids, doors, the drawer-doors of cabinets).
  GameObject& hinged(const std::string& name, Vec3 pivot, Vec3 offset, Vec3 size, Vec4 color, GameObject* parent,
                     bool collider = true) {
    GameObject& o = point(name, pivot, parent);
    hinge_leaf(o, offset, size, color, collider);
    return o;
  }
  // The leaf of a hinged piece: its mesh `offset` from the pivot, and its collider there.
  void hinge_leaf(GameObject& pivot, Vec3 offset, Vec3 size, Vec4 color, bool collider) {
    if (collider) {
      BoxCollider& c = pivot.add_component<BoxCollider>();
      c.set_size(size);
      c.set_center(offset);
    }
    look(pivot.name() + " leaf", PrimitiveType::Box, offset, size, color, pivot);
  }

  void slab(const level::Slab& s) {
    GameObject& o = structure_box(s.name, s.center, s.size, s.material, root_, s.walk ? Nav::Walk : Nav::Block,
                                  HouseSurfaces::Role::Slab);
    if (s.walk) o.set_tag("Floor");
  }

  void wall(const level::Wall& wall) {
    const bool along_x = wall.from.y == wall.to.y;
    const float lo = along_x ? std::min(wall.from.x, wall.to.x) : std::min(wall.from.y, wall.to.y);
    const float hi = along_x ? std::max(wall.from.x, wall.to.x) : std::max(wall.from.y, wall.to.y);
    const float line = along_x ? wall.from.y : wall.from.x;
    const float t = wall.thickness;
    auto piece = [&](float a, float b, float y0, float y1) {
      if (b - a < 1e-3f || y1 - y0 < 1e-3f) return;
      float mid = (a + b) / 2.0f;
      Vec3 c = along_x ? Vec3(mid, (y0 + y1) / 2.0f, line) : Vec3(line, (y0 + y1) / 2.0f, mid);
      Vec3 size = along_x ? Vec3(b - a, y1 - y0, t) : Vec3(t, y1 - y0, b - a);
      structure_box("Wall", c, size, wall.material, root_, Nav::Block, HouseSurfaces::Role::Wall);
    };
    std::vector<level::Opening> openings = wall.openings;
    std::sort(openings.begin(), openings.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    // The ends reach half a thickness past the corners, so corners close.
    float cursor = lo - t / 2.0f;
    const float top = wall.y + wall.height;
    for (const level::Opening& op : openings) {
      float a = op.at - op.width / 2.0f, b = op.at + op.width / 2.0f;
      piece(cursor, a, wall.y, top);
      piece(a, b, wall.y + op.sill + op.height, top);
      piece(a, b, wall.y, wall.y + op.sill);
      cursor = b;
    }
    piece(cursor, hi + t / 2.0f, wall.y, top);
  }

  void stairs(const level::Stairs& s) {
    GameObject& flight = w_.create(s.name, root_);
    const float width = s.x_max - s.x_min;
    const float cx = (s.x_min + s.x_max) / 2.0f;
    for (int i = 1; i <= s.risers; ++i) {
      float z0 = s.z + s.run * static_cast<float>(i - 1);
      float z1 = i == s.risers ? s.top_z() + 0.1f : s.z + s.run * static_cast<float>(i);
      float y1 = s.y + s.rise * static_cast<float>(i);
      GameObject& tread = structure_box("Tread", Vec3(cx, (s.y + y1) / 2.0f, (z0 + z1) / 2.0f),
                                        Vec3(width, y1 - s.y, z1 - z0), s.material, &flight, Nav::None,
                                        HouseSurfaces::Role::Plain);
      tread.set_tag("Floor");
    }
    // The agents walk a ramp over the treads; the player climbs the steps themselves.
    GameObject& ramp = w_.create("Stairs ramp", &flight);
    std::vector<Vec3> v{{s.x_min, s.y, s.z}, {s.x_max, s.y, s.z}, {s.x_max, s.top_y(), s.top_z()},
                        {s.x_min, s.top_y(), s.top_z()}};
    ramp.add_component<NavMeshSource>().set_triangles(v, {0, 2, 1, 0, 3, 2});
    // The stairs volume: over the whole flight up to volume_top.
    GameObject& vol = point("upstair", Vec3(cx, (s.y + s.volume_top) / 2.0f, (s.z + s.top_z()) / 2.0f), &flight);
    vol.set_tag("upstair");
    BoxCollider& c = vol.add_component<BoxCollider>();
    c.set_size(Vec3(width, s.volume_top - s.y, s.top_z() - s.z));
    c.set_is_trigger(true);
    house_.upstair = vol;
  }

  // ---- Room entries

  void prop(const level::Object& o, GameObject& parent) {
    PrimitiveType type = o.shape == "cylinder" ? PrimitiveType::Cylinder
                         : o.shape == "sphere" ? PrimitiveType::Sphere
                         : o.shape == "capsule" ? PrimitiveType::Capsule
                                                : PrimitiveType::Box;
    GameObject& g = solid(o.name, type, o.at, o.size, o.material, &parent, o.collide, o.nav, o.yaw);
    if (!o.tag.empty()) g.set_tag(o.tag);
    // A prop stays where the level puts it: only its room's lamps light it.
    if (MeshRenderer* mr = g.get_component<MeshRenderer>()) mr->rooms = room_bits(parent);
  }

  // The nav area of a barred doorway whose bottom centre is `bottom`, in a wall along `wall`.
  void doorway_area(int area, Vec3 bottom, char wall, float width) {
    // Used for the locked doors, the kanta door and the security door. The object sits at floor
    // level, so the box, 1 m high, reaches half a metre above and below the floor.
    GameObject& o = point("Nav area " + std::to_string(area), bottom, navAreas_);
    const float along = width + kDoorwayAreaMargin;
    // The long side follows the wall and the depth crosses it: a doorway 1.0 wide gets 1.4 x 1.6
    // in a wall along x and 1.6 x 1.4 in one along z.
    o.add_component<NavArea>().set_box(area, wall == 'x' ? Vec3(along, 1.0f, kDoorwayAreaDepth) : Vec3(kDoorwayAreaDepth, 1.0f, along));
    // Filled in build order, with the doorways met in the rooms before those of the locks, so a
    // position in this list is not an area number.
    house_.barredDoorways.push_back(o);
  }
  // The floor under a prop of a set, widened by the villain's radius, as the set's nav area: the
  // set's props are hidden at the bake, so the mesh runs under them and the area keeps the
  // villains out while they show. Floor up to an agent's height below the prop counts.
  void clutter_area(const level::Object& p, int area) {
    // A prop without a collider does not stand in anyone's way and gets no area.
    if (!p.collide) return;
    // The agent's size is read from the nav service now, so its settings must be final before the
    // house is built; a later change would not widen these areas.
    const NavBakeSettings& nav = w_.service<NavService>().settings;
    const float bottom = p.at.y - p.size.y / 2.0f, top = p.at.y + p.size.y / 2.0f;
    GameObject& o = point(p.name + " footprint", Vec3(p.at.x, 0.0f, p.at.z), navAreas_);
    o.transform().set_rotation(yaw_of(p.yaw));
    // The object stands at height 0, so the box centre below is a world height. For a 1 m cube
    // resting on the floor, with an agent 2.0 high and 0.3 in radius, low is -2 and top is 1: the
    // box is 3 high, centred at -0.5, and 1.6 wide.
    const float low = bottom - nav.agent_height;
    o.add_component<NavArea>().set_box(area, Vec3(p.size.x + 2.0f * nav.agent_radius, top - low, p.size.z + 2.0f * nav.agent_radius),
                                       Vec3(0.0f, (top + low) / 2.0f, 0.0f));
  }

  void object(const level::Object& o, GameObject& room) {
    switch (o.kind) {
      case Kind::Prop: prop(o, room); break;
      case Kind::Light: light(o, room); break;
      case Kind::Door: door(o, room); break;
      case Kind::Lock: break;  // after every door exists
      case Kind::Drawer: drawer(o, room); break;
      case Kind::Chest: chest(o, room); break;
      case Kind::Hide: hide(o, room); break;
      case Kind::Item: item(o, room); break;
      case Kind::InjectionGun: injection_gun(o, room); break;
      case Kind::KeyPlace: house_.entries[o.index].places.push_back(point("Key place " + std::to_string(o.index), o.at, &room)); break;
      case Kind::WayPoint: break;  // gathered after the rooms
      case Kind::Coin: coin(o, room); break;
      case Kind::CoinBoxPlace: house_.coinBoxPlaces.push_back(point("Coin box place", o.at, &room)); break;
      case Kind::KantaDoor: kanta_door(o, room); break;
      case Kind::SecurityDoor: security_door(o, room); break;
      case Kind::StunGunBox: stun_gun_box(o, room); break;
      case Kind::Locker: locker(o, room); break;
      case Kind::WoodenBox: wooden_box(o, room); break;
      case Kind::Safe: safe(o, room); break;
      case Kind::MainDoor: main_door(o, room); break;
      case Kind::Boat: boat(o, room); break;
      case Kind::VillainStart: house_.villainStart = o.at; break;
      case Kind::Escape: escape(o, room); break;
      case Kind::Cutscene: cutscene(o); break;
    }
  }

  // A coin that turns where it lies and is taken on touch.
  void coin(const level::Object& o, GameObject& room) {
    GameObject& c = point("Coin", o.at, &room);
    c.set_tag("Coin");
    look("Coin face", PrimitiveType::Cylinder, Vec3(0.0f), Vec3(0.16f, 0.025f, 0.16f), Vec4(0.85f, 0.68f, 0.2f, 1.0f), c,
         Vec3(0.25f, 0.18f, 0.03f))
        .transform()
        .set_local_euler_angles(Vec3(90.0f, 0.0f, 0.0f));
    BoxCollider& bc = c.add_component<BoxCollider>();
    bc.set_size(Vec3(0.4f));
    bc.set_is_trigger(true);
    c.add_component<Coin>().coinSpeed = 120.0f;
    house_.coins.push_back(c);
  }

  // The volume beyond the main door that ends the play once walked into.
  void escape(const level::Object& o, GameObject& room) {
    GameObject& e = point("MainDoorEscape", o.at, &room);
    e.set_tag("MainDoorEscape");
    BoxCollider& c = e.add_component<BoxCollider>();
    c.set_size(o.size);
    c.set_is_trigger(true);
    house_.escapeVolume = e;
  }

  // The light and draw bits (Light::rooms, MeshRenderer::rooms) of the room a builder object
  // stands for; 0 for any other object.
  uint32_t room_bits(const GameObject& room) const {
    for (const level::Room& r : lvl_.rooms)
      if (r.name == room.name()) return surfaces_.room_mask(&r);
    return 0;
  }

  void light(const level::Object& o, GameObject& room) {
    GameObject& l = point("Lamp", o.at, &room);
    Light& light = l.add_component<Light>(LightType::Point);
    light.color = o.color;
    light.intensity = o.intensity;
    light.range = o.range;
    // It lights the room the level lists it in and no other (not through the walls or floor).
    light.rooms = room_bits(room);
    // The bulb glows in its light's colour, whatever light falls on it.
    GameObject& bulb = look("Bulb", PrimitiveType::Sphere, Vec3(0.0f), Vec3(0.09f), Vec4(1.0f, 0.85f, 0.6f, 1.0f), l);
    MeshRenderer& glow = *bulb.get_component<MeshRenderer>();
    glow.material.unlit = true;
    glow.material.color = Vec4(glm::min(Vec3(1.0f), o.color * 0.6f + Vec3(0.4f)), 1.0f);
    if (o.flicker) {
      LightFlicker& f = l.add_component<LightFlicker>();
      f.seed = static_cast<uint32_t>(o.at.x * 131.0f + o.at.z * 17.0f + o.at.y * 7.0f);
    }
  }

  // The leaf of a doorway: a box spanning the doorway, scaled along the wall (the Door component
  // finds its hinge at an end of the wider axis).
  Vec3 leaf_size(const level::Object& o, float thickness = 0.06f) const {
    // Leaves 2 cm free at each side and 1 cm above and below: a doorway 1.0 x 2.1 gets a leaf 0.96
    // x 2.08. The doorway's own sizes stay in use for locks and nav areas.
    return o.wall == 'x' ? Vec3(o.width - 0.04f, o.height - 0.02f, thickness) : Vec3(thickness, o.height - 0.02f, o.width - 0.04f);
  }

  void door(const level::Object& o, GameObject& room) {
    GameObject& d = w_.create(o.name, &room);
    d.set_tag("Door");
    d.transform().set_position(o.at + Vec3(0.0f, o.height / 2.0f, 0.0f));
    d.transform().set_local_scale(leaf_size(o));
    d.add_component<MeshRenderer>(PrimitiveType::Box, Material::of_color(0.28f, 0.17f, 0.1f));
    d.add_component<BoxCollider>();
    Door& door = d.add_component<Door>();
    door.HingeType = Door::TypeOfHinge::Centered;
    door.HingePosition = o.hinge_right ? Door::PositionOfHinge::Right : Door::PositionOfHinge::Left;
    door.RotationSide = o.hinge_right ? Door::SideOfRotation::Right : Door::SideOfRotation::Left;
    door.RotationAngle = o.swing;
  }

  // A lock bar over both faces of its door, so no ray reaches the door before the lock falls.
  void lock(const level::Object& o) {
    // The result is used without a check, so every lock in the level must name an existing door.
    // Position, size and wall direction come from that door's entry in the level, not from its
    // game object.
    const level::Object* d = lvl_.find_door(o.door);
    GameObject& l = w_.create(std::to_string(o.index));
    l.set_tag("Lock");
    l.transform().set_position(d->at + Vec3(0.0f, d->height / 2.0f, 0.0f));
    // The collider is 0.36 deep against a leaf of 0.06, so it stands 15 cm proud of the door on
    // both faces.
    Vec3 size = d->wall == 'x' ? Vec3(d->width, d->height, 0.36f) : Vec3(0.36f, d->height, d->width);
    l.add_component<BoxCollider>().set_size(size);
    RigidBody& body = l.add_component<RigidBody>();
    // Kinematic holds the lock in the air on its door; once the flag is cleared the body can fall
    // with the mass set below.
    body.set_is_kinematic(true);
    body.set_mass(4.0f);
    const Vec4 iron(0.3f, 0.3f, 0.32f, 1.0f);
    Vec3 bar = d->wall == 'x' ? Vec3(d->width + 0.2f, 0.12f, 0.34f) : Vec3(0.34f, 0.12f, d->width + 0.2f);
    look("Bar", PrimitiveType::Box, Vec3(0.0f, 0.1f, 0.0f), bar, iron, l);
    look("Bar", PrimitiveType::Box, Vec3(0.0f, -0.5f, 0.0f), bar, iron, l);
    // The extra 0.3 goes through the door, making the padlock 0.42 deep, so it shows in front of
    // the bars, which are 0.34 deep, on both sides.
    look("Padlock", PrimitiveType::Box, Vec3(0.0f, -0.2f, 0.0f), Vec3(0.12f, 0.16f, 0.12f) + (d->wall == 'x' ? Vec3(0, 0, 0.3f) : Vec3(0.3f, 0, 0)),
         Vec4(0.55f, 0.45f, 0.2f, 1.0f), l);
    house_.entries[o.index].lock = l;
    doorway_area(lock_door_area(o.index), d->at, d->wall, d->width);
  }

  // A drawer (or a cabinet door): its Animator opens it when "on" is set; what it holds rides along.
  void drawer(const level::Object& o, GameObject& room) {
    const bool turns = o.open_turn != 0.0f;
    // Turning pieces pivot on their hinge edge; sliding ones on their centre.
    Vec3 pivot = o.at;
    Vec3 offset(0.0f);
    if (turns) {
      bool along_x = o.size.x >= o.size.z;
      float half = (along_x ? o.size.x : o.size.z) / 2.0f * (o.hinge_right ? 1.0f : -1.0f);
      offset = along_x ? Vec3(-half, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, -half);
      pivot = o.at - offset;
    }
    GameObject& d = hinged(o.name, pivot, offset, o.size, Vec4(Vec3(make_material(mat(o.material)).color), 1.0f), &room);
    d.set_tag("Drawer");
    drawer_knobs(o, d, offset, turns);
    d.add_component<Drawer_System>();
    Animator& a = d.add_component<Animator>();
    a.add_bool("on");
    a.add_bool("off", true);
    a.add_state("Drawer_Close", 1.0f, true);
    AnimatorState& open = a.add_state("Drawer_Open", 0.5f, false);
    if (turns) {
      open.track().rotation(0.0f, quat_identity()).euler(0.5f, Vec3(0.0f, o.open_turn, 0.0f));
    } else {
      open.track().position(0.0f, pivot).position(0.5f, pivot + o.open_move);
    }
    a.add_transition("Drawer_Close", "Drawer_Open").when("on");
    for (const level::Object& c : o.contains) contained(c, d);
  }

  // A brass knob on the drawer's front (the side it slides out to), or on both faces of a
  // cabinet door near its free edge.
  void drawer_knobs(const level::Object& o, GameObject& d, Vec3 offset, bool turns) {
    const Vec4 brass(0.62f, 0.5f, 0.22f, 1.0f);
    std::vector<std::pair<Vec3, Vec3>> knobs;  // place, outward direction
    if (!turns && glm::length(o.open_move) > 1e-4f) {
      Vec3 out = glm::normalize(o.open_move);
      knobs.push_back({offset + out * (glm::dot(glm::abs(out), o.size) / 2.0f), out});
    } else if (turns) {
      bool along_x = o.size.x >= o.size.z;
      Vec3 thin = along_x ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
      Vec3 free_edge = offset * 1.7f;  // near the edge away from the hinge
      for (float side : {-1.0f, 1.0f})
        knobs.push_back({free_edge + thin * side * (glm::dot(thin, o.size) / 2.0f), thin * side});
    }
    for (auto& [at, out] : knobs) {
      GameObject& k = point("Knob", Vec3(0.0f), &d);
      k.transform().set_local_position(at);
      k.transform().set_local_rotation(quat_look_rotation(out) * quat_from_euler(Vec3(90.0f, 0.0f, 0.0f)));
      MeshRenderer& mr = k.add_component<MeshRenderer>();
      static const MeshPtr knob = MeshBuilder().lathe({{0.0f, 0.0f}, {0.012f, 0.0f}, {0.008f, 0.015f}, {0.018f, 0.025f}, {0.0f, 0.032f}}).build();
      mr.mesh = knob;
      mr.material = Material::of_color(brass);
    }
  }

  // Holders take items and the injection gun; any other kind in a `contains` list is passed over
  // silently.
  void contained(const level::Object& c, GameObject& holder) {
    if (c.kind == Kind::Item) {
      item(c, holder);
    } else if (c.kind == Kind::InjectionGun) {
      injection_gun(c, holder);
    }
  }

  void chest(const level::Object& o, GameObject& room) {
    GameObject& c = box(o.name, o.at, o.size, "wood", &room);
    // The lid and bands are looks; the chest body takes the ray.
    look("Band", PrimitiveType::Box, Vec3(0.0f, 0.3f, 0.0f), Vec3(1.02f, 0.08f, 1.02f), Vec4(0.5f, 0.4f, 0.15f, 1.0f), c);
    c.set_tag("Chest");
    c.add_component<ChestBox>();
    Animator& a = c.add_component<Animator>();
    a.add_state("Closed", 1.0f, true);
    a.add_state("Open", 0.6f, false);
    a.add_transition("Closed", "Open").when("open");
    a.add_behaviour<ChestBoxManager>("Open");
    opened_chest(o, c, room);
  }

  // What the player sees once the chest is taken (the game switches the chest itself off): the
  // same chest in its place with the lid swung open, coins springing out and "+500" rising.
  void opened_chest(const level::Object& o, GameObject& chest, GameObject& room) {
    GameObject& holder = point(o.name + " stand-in", o.at, &room);
    GameObject& open = w_.create("Opened chest", &holder);
    const Vec3 size = o.size;
    const Vec4 wood = make_material(mat("wood")).color;
    const Vec4 band(0.5f, 0.4f, 0.15f, 1.0f);
    const float lid = size.y * 0.25f;
    // The box without its lid, hollow: a floor and four walls, the inside dark.
    const float t = 0.04f;
    look("Floor", PrimitiveType::Box, Vec3(0, -size.y / 2 + t / 2, 0), Vec3(size.x, t, size.z), wood, open);
    look("Inside", PrimitiveType::Box, Vec3(0, -size.y / 2 + t + 0.005f, 0), Vec3(size.x - 2 * t, 0.01f, size.z - 2 * t),
         Vec4(0.08f, 0.05f, 0.03f, 1.0f), open);
    const float wall_h = size.y - lid, wall_y = -size.y / 2 + wall_h / 2;
    for (float z : {-1.0f, 1.0f})
      look("Wall", PrimitiveType::Box, Vec3(0, wall_y, z * (size.z - t) / 2), Vec3(size.x, wall_h, t), wood, open);
    for (float x : {-1.0f, 1.0f})
      look("Wall", PrimitiveType::Box, Vec3(x * (size.x - t) / 2, wall_y, 0), Vec3(t, wall_h, size.z), wood, open);
    look("Band", PrimitiveType::Box, Vec3(0.0f, wall_y, 0.0f), Vec3(size.x * 1.02f, 0.08f, size.z * 1.02f), band, open);
    // The lid on its hinge along a long back edge (-X for a chest long in Z, else -Z), the side
    // a chest stands against the wall with.
    GameObject& hinge = w_.create("Lid", &open);
    const float top = -size.y / 2 + wall_h;
    const bool long_in_z = size.z >= size.x;
    const Vec3 back = long_in_z ? Vec3(-size.x / 2, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, -size.z / 2);
    hinge.transform().set_local_position(back + Vec3(0.0f, top, 0.0f));
    look("Lid board", PrimitiveType::Box, Vec3(-back.x, lid / 2, -back.z), Vec3(size.x * 1.02f, lid, size.z * 1.02f), wood, hinge);
    Animation& anim = open.add_component<Animation>();
    AnimationClip& clip = anim.add_clip("Open", 1.6f, false);
    // Up and over towards the back: about +Z for a hinge on -X, about -X for a hinge on -Z.
    const Vec3 swing = long_in_z ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(-1.0f, 0.0f, 0.0f);
    clip.track("Lid").rotation(0.0f, quat_identity()).euler(0.5f, swing * 112.0f).euler(0.6f, swing * 104.0f);
    // Coins spring out in arcs and drop back into the chest.
    const Vec4 gold(0.95f, 0.75f, 0.2f, 1.0f);
    for (int i = 0; i < 7; ++i) {
      const std::string name = "Coin " + std::to_string(i);
      GameObject& coin = look(name, PrimitiveType::Cylinder, Vec3(0.0f, top - 0.05f, 0.0f), Vec3(0.07f, 0.012f, 0.07f), gold, open,
                              Vec3(0.35f, 0.25f, 0.05f));
      (void)coin;
      float a = 0.9f * static_cast<float>(i);
      Vec3 out(std::sin(a) * size.x * 0.3f, 0.0f, std::cos(a) * size.z * 0.25f);
      float h = 0.35f + 0.08f * static_cast<float>(i % 3);
      TransformTrack& tr = clip.track(name);
      tr.position(0.0f, Vec3(0.0f, top - 0.05f, 0.0f))
          .position(0.25f, Vec3(0.0f, top - 0.05f, 0.0f))
          .position(0.55f, out * 0.5f + Vec3(0.0f, top + h, 0.0f))
          .position(0.85f, out * 0.8f + Vec3(0.0f, top + h * 0.6f, 0.0f))
          .position(1.2f, out * 0.9f + Vec3(0.0f, -size.y / 2 + t + 0.02f, 0.0f));
      tr.rotation(0.0f, quat_identity()).euler(0.7f, Vec3(200.0f, 90.0f * static_cast<float>(i), 0.0f)).euler(1.2f, Vec3(360.0f, 0.0f, 0.0f));
    }
    // "+500" in glowing gold bars, rising over the chest and shrinking away.
    GameObject& label = w_.create("Plus 500", &open);
    build_plus_500(label, gold);
    clip.track("Plus 500").position(0.0f, Vec3(0.0f, top + 0.15f, 0.0f)).position(1.6f, Vec3(0.0f, top + 0.75f, 0.0f));
    Ref<GameObject> shown_label = label;
    clip.add_event(1.0f, [shown_label] {
      if (shown_label) shown_label->set_active(false);
    }, "label gone");
    open.set_active(false);
    figures::StandIn& stand_in = holder.add_component<figures::StandIn>();
    stand_in.watched = chest;
    stand_in.shown = open;
  }

  // "+500" as seven-segment bars, centred on the object, readable from its +Z side.
  void build_plus_500(GameObject& label, Vec4 gold) {
    const Vec3 glow(0.9f, 0.7f, 0.15f);
    const float w = 0.06f, h = 0.1f, bar = 0.016f, d = 0.01f;
    look("Plus", PrimitiveType::Box, Vec3(0.17f, 0.0f, 0.0f), Vec3(w, bar, d), gold, label, glow);
    look("Plus", PrimitiveType::Box, Vec3(0.17f, 0.0f, 0.0f), Vec3(bar, w, d), gold, label, glow);
    // Segments a..g of a digit: top, top right, bottom right, bottom, bottom left, top left, middle.
    auto digit = [&](float x, const char* segments) {
      const Vec3 at[7] = {{0, h / 2, 0}, {-w / 2, h / 4, 0}, {-w / 2, -h / 4, 0}, {0, -h / 2, 0},
                          {w / 2, -h / 4, 0}, {w / 2, h / 4, 0}, {0, 0, 0}};
      for (const char* c = segments; *c; ++c) {
        int k = *c - 'a';
        bool flat = k == 0 || k == 3 || k == 6;
        look("Segment", PrimitiveType::Box, Vec3(x, 0.0f, 0.0f) + at[k], flat ? Vec3(w, bar, d) : Vec3(bar, h / 2, d), gold, label, glow);
      }
    };
    digit(0.07f, "afgcd");
    digit(-0.03f, "abcdef");
    digit(-0.13f, "abcdef");
  }

  void hide(const level::Object& o, GameObject& room) {
    GameObject& h = point(o.name, o.at, &room);
    h.set_tag("HideMe");
    BoxCollider& c = h.add_component<BoxCollider>();
    c.set_size(o.size);
    c.set_is_trigger(true);
    // The eye is a world point although the camera hangs under the hiding place. The position is
    // set before look_at() because the direction is worked out from it.
    GameObject& cam = point("Hide camera", o.eye, &h);
    cam.transform().look_at(o.look_at);
    cam.set_tag("MainCamera");
    cam.add_component<Camera>().field_of_view = 60.0f;
    // Hide and cutscene cameras share the "MainCamera" tag, so they are built inactive and do not
    // compete with the camera in use.
    cam.set_active(false);
    house_.hides.push_back(h);
  }

  void item(const level::Object& o, GameObject& parent) {
    GameObject& i = point(std::string(level::kItemNames[o.item]), o.at, &parent);
    i.transform().set_rotation(yaw_of(o.yaw));
    build_item_look(i, o.item, true);
    // A list for each item, so a level may offer one item in several places. The name comes from
    // kItemNames, while the tag is set by build_item_look() and can differ from it.
    house_.items[o.item].push_back(i);
  }

  void injection_gun(const level::Object& o, GameObject& parent) {
    GameObject& g = point("InjectionGun", o.at, &parent);
    g.set_tag("InjectionGun");
    look("Barrel", PrimitiveType::Box, Vec3(0.0f), Vec3(0.22f, 0.05f, 0.05f), Vec4(0.6f, 0.65f, 0.7f, 1.0f), g);
    look("Vial", PrimitiveType::Cylinder, Vec3(0.05f, 0.05f, 0.0f), Vec3(0.04f, 0.08f, 0.04f), Vec4(0.2f, 0.8f, 0.3f, 1.0f), g,
         Vec3(0.05f, 0.25f, 0.06f));
    g.add_component<BoxCollider>().set_size(Vec3(0.26f, 0.16f, 0.16f));
    house_.injectionGun = g;
  }

  void kanta_door(const level::Object& o, GameObject& room) {
    GameObject& parent = point("KantaDoorParent", o.at + Vec3(0.0f, o.height / 2.0f, 0.0f), &room);
    const bool along_z = o.wall == 'z';
    const Vec3 axis = along_z ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    const float half = o.width / 4.0f;
    for (int side = 0; side < 2; ++side) {
      float sign = side == 0 ? -1.0f : 1.0f;
      GameObject& part = w_.create(side == 0 ? "Kanta half 0" : "Kanta half 1", &parent);
      Vec3 local = axis * (sign * half);
      part.transform().set_local_position(local);
      Vec3 size = along_z ? Vec3(0.08f, o.height, o.width / 2.0f) : Vec3(o.width / 2.0f, o.height, 0.08f);
      part.add_component<BoxCollider>().set_size(size);
      // The model lies along X with its meeting edge towards the other half.
      model_look("Kanta leaf", figures::kanta_half_model(o.width / 2.0f, o.height, side == 0), Vec3(0.0f),
                 Vec3(0.0f, along_z ? -90.0f : 0.0f, 0.0f), part);
      // Sliding into the wall on each side, for good.
      Animation& anim = part.add_component<Animation>();
      anim.play_automatically = false;
      AnimationClip& clip = anim.add_clip("Open", 1.2f);
      clip.track().position(0.0f, local).position(1.2f, local + axis * (sign * (o.width / 2.0f)));
    }
    house_.kantaParent = parent;
    for (size_t i = 0; i < o.buttons.size(); ++i) {
      GameObject& b = point("KantaDoorButton", o.buttons[i], &room);
      b.set_tag("KantaDoorButton");
      b.add_component<BoxCollider>().set_size(Vec3(0.14f));
      look("Button", PrimitiveType::Box, Vec3(0.0f), Vec3(0.1f, 0.1f, 0.1f), Vec4(0.7f, 0.1f, 0.08f, 1.0f), b,
           Vec3(0.3f, 0.02f, 0.02f));
      Animation& press = b.add_component<Animation>();
      press.play_automatically = false;
      press.add_clip("Press", 0.3f).track("Button").position(0.0f, Vec3(0.0f)).position(0.15f, Vec3(0.0f, -0.02f, 0.0f)).position(0.3f, Vec3(0.0f));
    }
    house_.kantaAlertPoint = point("KantaDoorAlertPoint", o.alert_point, &room);
    doorway_area(kKantaDoorArea, o.at, o.wall, o.width);
  }

  void security_door(const level::Object& o, GameObject& room) {
    Vec3 size = leaf_size(o, 0.1f);
    bool along_x = o.wall == 'x';
    Vec3 offset = along_x ? Vec3(o.width / 2.0f, o.height / 2.0f, 0.0f) : Vec3(0.0f, o.height / 2.0f, o.width / 2.0f);
    Vec3 pivot = o.at - (along_x ? Vec3(o.width / 2.0f, 0, 0) : Vec3(0, 0, o.width / 2.0f));
    GameObject& d = point("securitydoor", pivot, &room);
    // The model lies along X, its hinges on -X: turned along a Z wall its hinge edge is the pivot's.
    model_leaf(d, offset, size, figures::security_door_model(o.width - 0.04f, o.height - 0.02f, 0.1f),
               Vec3(0.0f, along_x ? 0.0f : -90.0f, 0.0f));
    d.set_tag("securitydoor");
    Animator& a = d.add_component<Animator>();
    a.add_state("Open", 1.5f, false).track().rotation(0.0f, quat_identity()).euler(1.5f, Vec3(0.0f, -100.0f, 0.0f));
    a.set_enabled(false);
    house_.securityDoor = d;
    doorway_area(kSecurityDoorArea, o.at, o.wall, o.width);
  }

  // ---- Fixtures: assemblies placed by their own yaw. Each part is given by its offset in the
  // fixture's frame (x to its right, z ahead of a fixture at yaw 0, y up from its place) and goes
  // where that offset, turned by the yaw, takes it, turned with the fixture.

  static Vec3 turned(const level::Object& o, Vec3 local) { return o.at + yaw_of(o.yaw) * local; }
  GameObject& placed(const std::string& name, const level::Object& o, Vec3 local, GameObject* parent) {
    GameObject& p = point(name, turned(o, local), parent);
    p.transform().set_rotation(yaw_of(o.yaw));
    return p;
  }
  GameObject& placed_box(const std::string& name, const level::Object& o, Vec3 local, Vec3 size, const std::string& material,
                         GameObject* parent) {
    return solid(name, PrimitiveType::Box, turned(o, local), size, material, parent, true, Nav::Block, o.yaw);
  }
  // A hinged piece (see hinged) whose pivot is an offset in the fixture's frame.
  GameObject& placed_hinged(const std::string& name, const level::Object& o, Vec3 pivot, Vec3 offset, Vec3 size, Vec4 color,
                            GameObject* parent, bool collider = true) {
    GameObject& p = placed(name, o, pivot, parent);
    hinge_leaf(p, offset, size, color, collider);
    return p;
  }
  // A part of the main door that the item uses act on: a tagged box collider, its look, and a
  // kinematic body when the use lets it fall (with a collider the aim passes through, to land on).
  GameObject& door_part(const char* name, const char* tag, const level::Object& o, Vec3 local, Vec3 size, Vec4 color,
                        bool body, GameObject& parent, const figures::Figure* model = nullptr) {
    GameObject& p = placed(name, o, local, &parent);
    if (tag) p.set_tag(tag);
    p.add_component<BoxCollider>().set_size(size);
    if (body) {
      p.add_component<RigidBody>().set_is_kinematic(true);
      rest_collider(p, Vec3(0.0f), size * 0.9f);
    }
    if (model) {
      model_look(std::string(name) + " look", *model, Vec3(0.0f), Vec3(0.0f), p);
    } else {
      look(std::string(name) + " look", PrimitiveType::Box, Vec3(0.0f), size * 0.9f, color, p);
    }
    return p;
  }
  // A model of the figures' kind (one bone, parts made by the mesh builder) as a look under
  // `parent`, placed and turned in its local space.
  GameObject& model_look(const std::string& name, const figures::Figure& model, Vec3 local, Vec3 euler, GameObject& parent) {
    GameObject& o = figures::build_figure(w_, parent, model, name);
    o.transform().set_local_position(local);
    o.transform().set_local_rotation(quat_from_euler(euler));
    return o;
  }
  // The leaf of a hinged piece drawn by a model: the collider hinge_leaf would give it, and the
  // model centred on that collider, turned by `euler`.
  void model_leaf(GameObject& pivot, Vec3 offset, Vec3 size, const figures::Figure& model, Vec3 euler = Vec3(0.0f)) {
    BoxCollider& c = pivot.add_component<BoxCollider>();
    c.set_size(size);
    c.set_center(offset);
    model_look(pivot.name() + " leaf", model, offset, euler, pivot);
  }
  // A solid piece whose look a model gives: its box is not drawn (collider and nav stay).
  static GameObject& undrawn(GameObject& o) {
    if (auto* mr = o.get_component<MeshRenderer>()) mr->set_enabled(false);
    return o;
  }

  // A box whose lid takes the ray; what it holds sits on its floor under the lid.
  void stun_gun_box(const level::Object& o, GameObject& room) {
    GameObject& b = placed("Stun gun box", o, Vec3(0.0f), &room);
    undrawn(placed_box("Box floor", o, Vec3(0, 0.15f, 0), Vec3(0.8f, 0.3f, 0.5f), "metal", &b));
    model_look("Case", figures::stun_box_case_model(), Vec3(0.0f), Vec3(0.0f), b);
    GameObject& lid = placed("StunGunBox", o, Vec3(0, 0.47f, 0.25f), &b);
    model_leaf(lid, Vec3(0, 0, -0.25f), Vec3(0.82f, 0.05f, 0.52f), figures::stun_box_lid_model());
    lid.set_tag("StunGunBox");
    Animator& a = lid.add_component<Animator>();
    a.add_state("Open", 0.8f, false).track().rotation(0.0f, quat_identity()).euler(0.8f, Vec3(-110.0f, 0.0f, 0.0f));
    a.set_enabled(false);
    for (const level::Object& c : o.contains) contained(c, b);
  }

  // The boat-shed locker: its door carries the "padlock"; the boat key hangs inside.
  void locker(const level::Object& o, GameObject& room) {
    GameObject& l = placed("Boat locker", o, Vec3(0.0f), &room);
    const float h = 2.0f;
    undrawn(placed_box("Locker back", o, Vec3(0, h / 2, 0.38f), Vec3(0.8f, h, 0.04f), "metal", &l));
    undrawn(placed_box("Locker side", o, Vec3(-0.38f, h / 2, 0), Vec3(0.04f, h, 0.8f), "metal", &l));
    undrawn(placed_box("Locker side", o, Vec3(0.38f, h / 2, 0), Vec3(0.04f, h, 0.8f), "metal", &l));
    undrawn(placed_box("Locker top", o, Vec3(0, h, 0), Vec3(0.8f, 0.04f, 0.8f), "metal", &l));
    model_look("Cabinet", figures::locker_body_model(), Vec3(0.0f), Vec3(0.0f), l);
    GameObject& door = placed("Boat_Breaker_LockerDoor", o, Vec3(-0.4f, h / 2, -0.41f), &l);
    model_leaf(door, Vec3(0.4f, 0, 0), Vec3(0.8f, h, 0.03f), figures::locker_door_model());
    Animator& a = door.add_component<Animator>();
    a.add_state("Open", 1.0f, false).track().rotation(0.0f, quat_identity()).euler(1.0f, Vec3(0.0f, 110.0f, 0.0f));
    a.set_enabled(false);
    house_.lockerDoor = door;
    GameObject& lock = placed("padlock", o, Vec3(0.3f, 1.0f, -0.47f), &l);
    lock.set_tag("padlock");
    lock.add_component<BoxCollider>().set_size(Vec3(0.14f, 0.18f, 0.08f));
    lock.add_component<RigidBody>().set_is_kinematic(true);
    rest_collider(lock, Vec3(0.0f), Vec3(0.1f, 0.14f, 0.05f));
    model_look("Padlock", figures::padlock_model(), Vec3(0.0f), Vec3(0.0f, 180.0f, 0.0f), lock);
    GameObject& key = placed("boatkey", o, Vec3(0.0f, 1.1f, 0.1f), &l);
    build_item_look(key, level::item_index("boat_key"), true);
    house_.items[level::item_index("boat_key")].push_back(key);
  }

  // The wooden box: a chain lock on its front, its lid on a pivot, the door wheel inside.
  void wooden_box(const level::Object& o, GameObject& room) {
    GameObject& b = placed("Wooden box", o, Vec3(0.0f), &room);
    placed_box("Box bottom", o, Vec3(0, 0.05f, 0), Vec3(1.0f, 0.1f, 0.6f), "plank", &b);
    placed_box("Box wall", o, Vec3(0, 0.3f, -0.29f), Vec3(1.0f, 0.5f, 0.04f), "plank", &b);
    placed_box("Box wall", o, Vec3(0, 0.3f, 0.29f), Vec3(1.0f, 0.5f, 0.04f), "plank", &b);
    placed_box("Box wall", o, Vec3(-0.49f, 0.3f, 0), Vec3(0.04f, 0.5f, 0.6f), "plank", &b);
    placed_box("Box wall", o, Vec3(0.49f, 0.3f, 0), Vec3(0.04f, 0.5f, 0.6f), "plank", &b);
    model_look("Trim", figures::crate_trim_model(), Vec3(0.0f), Vec3(0.0f), b);
    GameObject& lid = placed("WoodenboxLockVindPivot", o, Vec3(0, 0.57f, 0.3f), &b);
    model_leaf(lid, Vec3(0, 0, -0.3f), Vec3(1.02f, 0.05f, 0.62f), figures::crate_lid_model());
    Animator& a = lid.add_component<Animator>();
    a.add_state("Open", 1.0f, false).track().rotation(0.0f, quat_identity()).euler(1.0f, Vec3(-105.0f, 0.0f, 0.0f));
    a.set_enabled(false);
    house_.woodenboxPivot = lid;
    GameObject& chain = placed("ChainLock", o, Vec3(0.0f, 0.45f, -0.34f), &b);
    chain.set_tag("ChainLock");
    chain.add_component<BoxCollider>().set_size(Vec3(0.3f, 0.25f, 0.08f));
    chain.add_component<RigidBody>().set_is_kinematic(true);
    model_look("Chain", figures::chain_model(0.26f), Vec3(0.0f), Vec3(0.0f), chain);
    model_look("Chain lock", figures::padlock_model(), Vec3(0.0f, -0.06f, 0.0f), Vec3(0.0f, 180.0f, 0.0f), chain);
    GameObject& wheel = placed("doorburwheel", o, Vec3(0.0f, 0.2f, 0.0f), &b);
    build_item_look(wheel, level::item_index("door_wheel"), true);
    house_.items[level::item_index("door_wheel")].push_back(wheel);
  }

  // The study safe: a keypad (bound to the lock controller; placed where the level says), the lit
  // meter and the handle behind it.
  void safe(const level::Object& o, GameObject& room) {
    GameObject& s = placed("Wall safe", o, Vec3(0.0f), &room);
    placed_box("Safe body", o, Vec3(0.1f, 0, 0), Vec3(0.4f, 0.8f, 0.8f), "metal", &s);
    placed_box("Safe shelf", o, Vec3(-0.15f, -0.2f, 0), Vec3(0.3f, 0.04f, 0.7f), "metal", &s);
    GameObject& pad = point("Keypad", o.keypad, &s);
    pad.add_component<BoxCollider>().set_size(Vec3(0.06f, 0.18f, 0.14f));
    // The code keypad, its keys towards the room (-X of the safe's frame).
    model_look("Keys", figures::keypad_model(), Vec3(0.0f), Vec3(0.0f, -90.0f, 0.0f), pad).transform().set_local_scale(Vec3(0.75f));
    house_.keypad = pad;
    GameObject& meter = placed("GreenMeter", o, Vec3(-0.25f, 0.25f, 0.0f), &s);
    look("Lit meter", PrimitiveType::Box, Vec3(0.0f), Vec3(0.03f, 0.08f, 0.3f), Vec4(0.1f, 0.9f, 0.2f, 1.0f), meter, Vec3(0.1f, 0.9f, 0.2f));
    GameObject& handle = placed("handle", o, Vec3(-0.2f, -0.12f, 0.0f), &meter);
    build_item_look(handle, level::item_index("handle"), true);
    house_.items[level::item_index("handle")].push_back(handle);
    meter.set_active(false);
    house_.greenMeter = meter;
  }

  // ---- The main door: its locked and unlocked forms, the planks, padlock and handle socket on
  // its hall side, the grille with its wheel socket, and the mode-0 extra locks.

  static constexpr float kDoorFace = 0.16f;  // the hall side of the door, ahead of its place
  static constexpr Vec4 kBrass{0.6f, 0.5f, 0.2f, 1.0f};

  void main_door(const level::Object& o, GameObject& room) {
    GameObject& door = placed("Main door", o, Vec3(0.0f), &room);
    build_main_door_leaves(o, door);
    build_main_door_fittings(o, door);
    build_main_door_grille(o, door);
    build_main_door_extra_locks(o, door);
  }

  // The locked door (a solid the navmesh stops at) and the unlocked one that swings out onto the
  // porch once every lock is done.
  void build_main_door_leaves(const level::Object& o, GameObject& door) {
    const Vec3 middle(0.0f, o.height / 2.0f, 0.0f);
    const Vec4 wood(0.26f, 0.15f, 0.08f, 1.0f);
    GameObject& locked = placed("MainDoorLocked", o, middle, &door);
    locked.add_component<BoxCollider>().set_size(Vec3(o.width, o.height, 0.12f));
    look("Leaf", PrimitiveType::Box, Vec3(0.0f), Vec3(o.width, o.height, 0.1f), wood, locked);
    NavMeshSource& nav = locked.add_component<NavMeshSource>();
    nav.set_box(Vec3(o.width, o.height, 0.3f));
    nav.walkable = false;
    house_.mainDoorLocked = locked;

    GameObject& open = placed("MainDoorUnlocked", o, middle, &door);
    open.set_tag("MainDoor");
    open.transform().set_local_scale(Vec3(o.width - 0.04f, o.height - 0.02f, 0.08f));
    open.add_component<MeshRenderer>(PrimitiveType::Box, Material::of_color(wood));
    open.add_component<BoxCollider>();
    Door& hinge = open.add_component<Door>();
    hinge.HingePosition = Door::PositionOfHinge::Left;
    // Out onto the porch: swinging into the hall, the leaf would sweep the player who opened it
    // into the corner beside the hinge.
    hinge.RotationSide = Door::SideOfRotation::Right;
    open.set_active(false);
    house_.mainDoorUnlocked = open;
  }

  // The padlock and the planks, which fall when used, and the handle socket with the handle that
  // turns in it once attached.
  void build_main_door_fittings(const level::Object& o, GameObject& door) {
    door_part("MainDoorPadlock", "MainDoorPadlock", o, Vec3(0.42f, 1.0f, kDoorFace), Vec3(0.12f, 0.16f, 0.08f), kBrass, true, door,
              &figures::padlock_model());
    GameObject& planks = door_part("MainDoorPlanka", "MainDoorPlanka", o, Vec3(0.0f, 1.55f, kDoorFace + 0.03f),
                                   Vec3(o.width + 0.3f, 0.18f, 0.05f), Vec4(0.36f, 0.26f, 0.14f, 1.0f), true, door,
                                   &figures::plank_model(o.width + 0.3f));
    model_look("Plank", figures::plank_model(o.width + 0.3f), Vec3(0.0f, -0.9f, 0.0f), Vec3(0.0f, 0.0f, 2.0f), planks);
    rest_collider(planks, Vec3(0.0f, -0.9f, 0.0f), Vec3(o.width + 0.3f, 0.16f, 0.045f));
    door_part("MainDoorHandle", "MainDoorHandle", o, Vec3(-0.42f, 1.0f, kDoorFace), Vec3(0.1f, 0.1f, 0.06f),
              Vec4(0.1f, 0.1f, 0.1f, 1.0f), false, door);
    GameObject& attached = placed_hinged("MainDoorAttachedHandle", o, Vec3(-0.42f, 1.0f, kDoorFace), Vec3(0.07f, 0, 0.02f),
                                         Vec3(0.16f, 0.04f, 0.04f), Vec4(0.7f, 0.6f, 0.3f, 1.0f), &door, false);
    Animator& turn = attached.add_component<Animator>();
    turn.add_state("Turn", 0.6f, false).track().rotation(0.0f, quat_identity()).euler(0.6f, Vec3(0.0f, 0.0f, -60.0f));
    turn.set_enabled(false);
    attached.set_active(false);
    house_.mainDoorAttachedHandle = attached;
  }

  // The grille, its wheel socket and the wheel: hidden together in the practice mode.
  void build_main_door_grille(const level::Object& o, GameObject& door) {
    const Vec4 iron(0.2f, 0.2f, 0.22f, 1.0f);
    GameObject& bar = w_.create("MainDoorWheelBar", &door);
    house_.wheelBar = bar;
    GameObject& grille = placed("MianDoorJaliLock", o, Vec3(0.0f, o.height / 2.0f, kDoorFace + 0.12f), &bar);
    for (int i = -2; i <= 2; ++i)
      look("Grille bar", PrimitiveType::Box, Vec3(0.25f * static_cast<float>(i), 0.0f, 0.0f), Vec3(0.03f, o.height, 0.03f), iron, grille);
    for (float y : {-0.8f, 0.0f, 0.8f})
      look("Grille rail", PrimitiveType::Box, Vec3(0.0f, y, 0.0f), Vec3(o.width, 0.03f, 0.03f), iron, grille);
    house_.jaliLock = grille;
    door_part("jalimaindoor", "jalimaindoor", o, Vec3(0.0f, 1.25f, kDoorFace + 0.16f), Vec3(0.2f, 0.2f, 0.06f),
              Vec4(0.5f, 0.1f, 0.08f, 1.0f), false, bar, &figures::wheel_socket_model());
    GameObject& wheel = placed("RotatingDoorWheel", o, Vec3(0.0f, 1.25f, kDoorFace + 0.18f), &bar);
    // The carried door wheel itself, fitted: its model turned to face the hall.
    model_look("Wheel", figures::item_model(level::item_index("door_wheel")).figure, Vec3(0.0f, 0.0f, 0.03f),
               Vec3(90.0f, 0.0f, 0.0f), wheel);
    wheel.set_active(false);
    house_.rotatingWheel = wheel;
  }

  // The mode-0 locks: the chain lock with its chain and board, and the code panel beside the door.
  void build_main_door_extra_locks(const level::Object& o, GameObject& door) {
    GameObject& extra = w_.create("ExtraLocks", &door);
    door_part("MainDoorChainLock", "MainDoorChainLock", o, Vec3(0.2f, 1.8f, kDoorFace + 0.05f), Vec3(0.16f, 0.2f, 0.08f), kBrass,
              true, extra, &figures::padlock_model());
    GameObject& chain = placed("Chain", o, Vec3(0.0f, 1.8f, kDoorFace + 0.03f), &extra);
    model_look("Chain look", figures::chain_model(o.width + 0.2f), Vec3(0.0f), Vec3(0.0f), chain);
    GameObject& board = placed("Board", o, Vec3(0.0f, 0.4f, kDoorFace + 0.04f), &extra);
    model_look("Board look", figures::plank_model(o.width + 0.3f), Vec3(0.0f), Vec3(0.0f, 0.0f, -1.5f), board);
    door_part("DegitalLock", "DegitalLock", o, Vec3(o.width / 2.0f + 0.3f, 1.3f, 0.13f), Vec3(0.16f, 0.22f, 0.05f),
              Vec4(0.1f, 0.12f, 0.14f, 1.0f), false, extra, &figures::keypad_model());
    extra.set_active(false);
    house_.extraLocks = extra;
  }

  // ---- The boat: its hull and the four bars within reach of the jetty's end, the running boat
  // that carries the player away, the water gate, the finish and the lake.

  void boat(const level::Object& o, GameObject& room) {
    GameObject& b = placed("Boat", o, Vec3(0.0f), &room);
    house_.boat = b;
    build_boat_hull(o, b);
    build_boat_bars(o, b);
    build_running_boat(o, b);
    build_boat_gate(o, room);
    build_boat_finish_and_lake(o, room);
  }

  void build_boat_hull(const level::Object& o, GameObject& b) {
    GameObject& body = placed("Hull", o, Vec3(0.0f, -0.1f, 0.0f), &b);
    model_look("Hull look", figures::boat_hull_model(), Vec3(0.0f), Vec3(0.0f), body);
  }

  // The bars at the stern (towards the jetty): child 0 the fitted part, child 1 the mount; the
  // ignition that the boat key turns.
  void build_boat_bars(const level::Object& o, GameObject& b) {
    const float stern = -2.2f;
    auto bar = [&](const char* tag, Vec3 local, Vec4 part_color) {
      GameObject& p = placed(tag, o, local, &b);
      p.set_tag(tag);
      p.add_component<BoxCollider>().set_size(Vec3(0.3f));
      GameObject& fitted = look("Fitted", PrimitiveType::Box, Vec3(0.0f, 0.05f, 0.0f), Vec3(0.22f), part_color, p);
      fitted.set_active(false);
      look("Mount", PrimitiveType::Box, Vec3(0.0f, -0.08f, 0.0f), Vec3(0.18f, 0.06f, 0.18f), Vec4(0.2f, 0.2f, 0.2f, 1.0f), p);
    };
    bar("BoatSteeringBar", Vec3(0.0f, 0.55f, stern + 0.6f), Vec4(0.3f, 0.2f, 0.12f, 1.0f));
    bar("BoatSparkPlugBar", Vec3(-0.6f, 0.4f, stern + 0.4f), Vec4(0.8f, 0.8f, 0.8f, 1.0f));
    bar("OilBar", Vec3(0.6f, 0.4f, stern + 0.4f), Vec4(0.7f, 0.1f, 0.05f, 1.0f));
    GameObject& breaker = placed("BoatBreaker", o, Vec3(0.35f, 0.6f, stern + 0.9f), &b);
    breaker.set_tag("BoatBreaker");
    breaker.add_component<BoxCollider>().set_size(Vec3(0.2f));
    look("Ignition", PrimitiveType::Box, Vec3(0.0f), Vec3(0.14f), Vec4(0.15f, 0.15f, 0.15f, 1.0f), breaker);
    Animator& ign = breaker.add_component<Animator>();
    ign.add_state("Turn", 0.4f, false);
    ign.set_enabled(false);
  }

  // The running boat: moves ahead once the escape starts; its trigger meets "Com".
  void build_running_boat(const level::Object& o, GameObject& b) {
    GameObject& run = placed("Running_Boat", o, Vec3(0.0f), &b);
    BoxCollider& trigger = run.add_component<BoxCollider>();
    trigger.set_size(Vec3(2.0f, 1.0f, 4.4f));
    trigger.set_is_trigger(true);
    RigidBody& rb = run.add_component<RigidBody>();
    rb.set_is_kinematic(true);
    BoatRun& boat_run = run.add_component<BoatRun>();
    boat_run.speed = 7.0f;
    boat_run.BoatRuns = true;
    boat_run.set_enabled(false);
    GameObject& driver = look("Boat driver", PrimitiveType::Capsule, Vec3(0.0f, 0.6f, -1.2f), Vec3(0.4f, 1.0f, 0.4f),
                              Vec4(0.2f, 0.2f, 0.25f, 1.0f), run);
    driver.set_active(false);
    house_.runningBoat = run;
  }

  // The water gate ahead of the boat: two leaves that swing open for the escape, and the hum that
  // the boat key starts.
  void build_boat_gate(const level::Object& o, GameObject& room) {
    GameObject& gate = placed("BoatFrontGateLock", o, Vec3(0.0f, 0.3f, 5.0f), &room);
    const Vec4 iron(0.25f, 0.25f, 0.27f, 1.0f);
    placed_hinged("Gate left", o, Vec3(-2.0f, 0.3f, 5.0f), Vec3(1.0f, 0, 0), Vec3(2.0f, 1.2f, 0.08f), iron, &gate, false);
    placed_hinged("Gate right", o, Vec3(2.0f, 0.3f, 5.0f), Vec3(-1.0f, 0, 0), Vec3(2.0f, 1.2f, 0.08f), iron, &gate, false);
    Animator& ga = gate.add_component<Animator>();
    AnimatorState& gs = ga.add_state("Open", 2.0f, false);
    gs.track("Gate left").rotation(0.0f, quat_identity()).euler(2.0f, Vec3(0.0f, -95.0f, 0.0f));
    gs.track("Gate right").rotation(0.0f, quat_identity()).euler(2.0f, Vec3(0.0f, 95.0f, 0.0f));
    ga.set_enabled(false);
    AudioSource& hum = gate.add_component<AudioSource>();
    hum.loop = true;
    hum.play_on_awake = true;
    hum.set_enabled(false);
    house_.boatGate = gate;
  }

  // The "Com" finish trigger `finish_distance` ahead of the boat, and the lake (its surface at a
  // fixed height below the jetty).
  void build_boat_finish_and_lake(const level::Object& o, GameObject& room) {
    GameObject& finish = placed("Com", o, Vec3(0.0f, 0.3f, o.finish_distance), &room);
    finish.set_tag("Com");
    BoxCollider& fc = finish.add_component<BoxCollider>();
    fc.set_size(Vec3(12.0f, 4.0f, 2.0f));
    fc.set_is_trigger(true);
    house_.finish = finish;

    GameObject& water = placed("Lake", o, Vec3(0.0f, 0.0f, 40.0f), &room);
    water.transform().set_position(Vec3(water.transform().position().x, -0.6f, water.transform().position().z));
    water.transform().set_local_scale(Vec3(160.0f, 0.1f, 110.0f));
    Material lake = make_material(mat("water"));
    lake.tiling = Vec2(160.0f, 110.0f) / std::max(mat("water").texture_size, 0.05f);  // its texture in metres
    water.add_component<MeshRenderer>(PrimitiveType::Box, lake);
  }

  void cutscene(const level::Object& o) {
    GameObject& root = w_.create(o.name);
    GameObject& cam = point(o.name + " camera", o.eye, &root);
    cam.transform().look_at(o.look_at);
    cam.set_tag("MainCamera");
    cam.add_component<Camera>().field_of_view = 55.0f;
    if (o.name == "CutSceneGameOver") {
      // The pantry doors that close on the player in the last capture's cutscene.
      Vec3 base = o.look_at + Vec3(-0.3f, 0.0f, 0.0f);
      for (int side = 0; side < 2; ++side) {
        GameObject& d = point(side == 0 ? "KantaDoorLeft" : "KantaDoorRight", base + Vec3(0.0f, 0.0f, side == 0 ? -0.6f : 0.6f), &root);
        // The pantry door's halves, their meeting edges towards each other.
        model_look(d.name() + " leaf", figures::kanta_half_model(0.6f, 2.0f, side == 0), Vec3(0.0f, 0.0f, side == 0 ? 0.3f : -0.3f),
                   Vec3(0.0f, -90.0f, 0.0f), d);
        Animator& a = d.add_component<Animator>();
        a.add_state("Close", 0.8f, false).track().euler(0.0f, Vec3(0.0f, side == 0 ? -80.0f : 80.0f, 0.0f)).euler(0.8f, Vec3(0.0f));
        a.set_enabled(false);
        (side == 0 ? house_.kantaDoorLeft : house_.kantaDoorRight) = d;
      }
      house_.cutGameOver = root;
    } else if (o.name == "animCam") {
      house_.animCam = root;
    } else if (o.name == "BoatLevelComCutScene") {
      house_.cutBoat = root;
    } else {
      house_.cutMainDoor = root;
    }
    root.set_active(false);
  }

  World& w_;
  const level::Level& lvl_;
  HouseSurfaces surfaces_;
  House house_;
  GameObject* root_ = nullptr;
  GameObject* navAreas_ = nullptr;  // the nav areas, under the house: always active
};

// The carried items as the house shows them, one row per item in the interaction's item order:
// its name in the level file, the tag the interaction knows it by, and its size, which sets its
// colliders (a little bigger for aiming); its look is the item's model (figures::item_model).
struct ItemRow {
  std::string_view name;
  const char* tag;
  Vec3 size;
};
constexpr ItemRow kItemRows[] = {
    {"crowbar", "CrowBar", {0.6f, 0.04f, 0.05f}},
    {"vase", "vas", {0.16f, 0.3f, 0.16f}},
    {"gas_can", "gascan", {0.26f, 0.32f, 0.14f}},
    {"spark_plug", "sparkplug", {0.04f, 0.1f, 0.04f}},
    {"padlock_key", "padlockkey", {0.1f, 0.02f, 0.03f}},
    {"boat_steering", "boatsteering", {0.42f, 0.04f, 0.42f}},
    {"boat_key", "boatkey", {0.09f, 0.02f, 0.03f}},
    {"weapon_key", "weaponkey", {0.1f, 0.02f, 0.03f}},
    {"taser_gun", "tasergun", {0.2f, 0.1f, 0.05f}},
    {"security_key", "securitykey", {0.1f, 0.02f, 0.03f}},
    {"cutting_key", "cuttingkey", {0.12f, 0.02f, 0.04f}},
    {"shotgun", "shotgun", {0.9f, 0.07f, 0.06f}},
    {"security_code", "SecurityCode", {0.2f, 0.005f, 0.14f}},
    {"door_wheel", "doorburwheel", {0.34f, 0.04f, 0.34f}},
    {"handle", "handle", {0.18f, 0.04f, 0.05f}},
};
// Row i is item i: every item has its row, once and in order.
constexpr bool rows_follow_the_items() {
  if (std::size(kItemRows) != level::kItemNames.size()) return false;
  for (size_t i = 0; i < std::size(kItemRows); ++i)
    if (kItemRows[i].name != level::kItemNames[i]) return false;
  return true;
}
static_assert(rows_follow_the_items(), "one row per carried item, in item order");

const ItemRow& row_of(int item) { return kItemRows[std::clamp(item, 0, static_cast<int>(std::size(kItemRows)) - 1)]; }

}  // namespace

void build_item_look(GameObject& root, int item, bool collider) {
  const ItemRow& l = row_of(item);
  root.set_tag(l.tag);
  // The item's model; the row's size stays the measure of its colliders.
  figures::build_figure(root.world(), root, figures::item_model(item).figure, "Look");
  if (collider) root.add_component<BoxCollider>().set_size(glm::max(l.size, Vec3(0.16f)));
}

void build_dropped_item(GameObject& root, int item) {
  build_item_look(root, item, false);
  const ItemRow& l = row_of(item);
  float r = std::max(0.08f, std::min({l.size.x, l.size.y, l.size.z}) * 0.5f + 0.02f);
  BoxCollider& trigger = root.add_component<BoxCollider>();
  trigger.set_size(glm::max(l.size, Vec3(0.16f)) + Vec3(0.06f));
  trigger.set_is_trigger(true);
  root.add_component<SphereCollider>().set_radius(r);
  root.add_component<RigidBody>().set_mass(0.5f);
}

Material make_material(const level::Material& m) {
  Material out = Material::of_color(m.color);
  out.emission = m.emission;
  if (!m.texture.empty()) {
    out.texture = TextureGenerator::get(m.texture);
    out.tiling = m.planks ? Vec2(4.0f, 2.0f) : Vec2(2.0f, 2.0f);
  }
  return out;
}

// The builder lives only for this call, and the House is returned by value, so the level need not
// be kept for its sake.
House build_house(World& w, const level::Level& lvl) { return Builder(w, lvl).build(); }

}  // namespace scenes
