// The figure descriptions: every clip moves bones that exist, every figure stands inside the
// villain's collider, the gait clips carry the body at the agent's speed with planted feet, and
// what the house, the hand, the HUD and the character screen show are made from one
// description each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "figures/FigureBuilder.h"
#include "figures/FigureMotion.h"
#include "figures/HeldHands.h"
#include "figures/ItemModels.h"
#include "figures/Picture.h"
#include "figures/VillainFigures.h"
#include "game/interaction/Detection.h"
#include "engine/physics/Physics.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MakeRagdollTemplate.h"
#include "scenes/Scenes.h"
#include "scenes/SelectionArt.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using figures::Figure;
using testing_support::TestWorld;

// The object at a path of child names below `root` ("Hips/Spine"), or null.
GameObject* at_path(GameObject& root, const std::string& path) {
  GameObject* o = &root;
  size_t from = 0;
  while (o && from <= path.size()) {
    size_t slash = path.find('/', from);
    if (slash == std::string::npos) slash = path.size();
    o = o->transform().find_child(std::string_view(path).substr(from, slash - from));
    from = slash + 1;
  }
  return o;
}

const char* const kStates[] = {"Idle", "Walk", "Run", "Attack", "Laugh", "Fall"};

TEST(Figures, EveryVillainHasEveryClipAndEveryTrackDrivesABoneOfItsBuiltFigure) {
  for (int k = 0; k < figures::kVillainFigureCount; ++k) {
    const Figure& f = figures::villain_figure(k);
    SCOPED_TRACE(f.name);
    TestWorld tw;
    GameObject& v = tw.create("Villain");
    figures::build_figure(tw.world(), v, f);
    for (const char* state : kStates) {
      const figures::Clip* c = f.clip(state);
      ASSERT_NE(c, nullptr) << state;
      EXPECT_GT(c->duration, 0.0f) << state;
      EXPECT_FALSE(c->tracks.empty()) << state;
      for (const figures::Track& t : c->tracks) {
        ASSERT_GE(t.bone, 0) << state;
        ASSERT_LT(t.bone, static_cast<int>(f.bones.size())) << state;
      }
      // As the animator will play it: every track path names an object of the figure.
      AnimationClip clip = figures::to_animation_clip(f, *c);
      ASSERT_EQ(clip.tracks.size(), c->tracks.size()) << state;
      for (const TransformTrack& t : clip.tracks) EXPECT_NE(at_path(v, t.path), nullptr) << state << " " << t.path;
    }
    for (const figures::Part& p : f.parts) {
      EXPECT_GE(p.bone, 0) << p.name;
      EXPECT_LT(p.bone, static_cast<int>(f.bones.size())) << p.name;
    }
    for (size_t b = 0; b < f.bones.size(); ++b) EXPECT_LT(f.bones[b].parent, static_cast<int>(b)) << f.bones[b].name;
    EXPECT_GE(f.eyes.size(), 2u);
    EXPECT_GE(f.head, 0);
  }
}

// The animator's states pose only the bones their clips name (a change fades only those): each
// of them must pose every bone the others pose, or a bone keeps the last state's pose (an arm
// left reaching after an attack).
TEST(Figures, TheStatesTheAnimatorSwitchesBetweenPoseTheSameBones) {
  for (int k = 0; k < figures::kVillainFigureCount; ++k) {
    const Figure& f = figures::villain_figure(k);
    SCOPED_TRACE(f.name);
    auto posed = [&](const char* state) {
      std::vector<int> bones;
      for (const figures::Track& t : f.clip(state)->tracks)
        if (!t.rotations.empty()) bones.push_back(t.bone);
      std::sort(bones.begin(), bones.end());
      return bones;
    };
    const std::vector<int> walk = posed("Walk");
    for (const char* state : {"Idle", "Run", "Attack"}) EXPECT_EQ(posed(state), walk) << state;
  }
}

TEST(Figures, EveryVillainStandsInsideTheColliderOfItsBody) {
  for (int k = 0; k < figures::kVillainFigureCount; ++k) {
    const Figure& f = figures::villain_figure(k);
    SCOPED_TRACE(f.name);
    figures::Pose rest = figures::sample_pose(f, nullptr, 0.0f);
    std::vector<Mat4> world = figures::part_matrices(f, rest);
    const auto& meshes = figures::part_meshes(f);
    float low = 10.0f, high = -10.0f, widest = 0.0f;
    for (size_t i = 0; i < f.parts.size(); ++i) {
      const MeshData& m = *meshes[i];
      ASSERT_GT(m.vertex_count(), 0) << f.parts[i].name;
      for (int v = 0; v < m.vertex_count(); ++v) {
        const float* p = &m.vertices[static_cast<size_t>(v) * MeshData::kFloatsPerVertex];
        Vec3 w = Vec3(world[i] * Vec4(p[0], p[1], p[2], 1.0f));
        low = std::min(low, w.y);
        high = std::max(high, w.y);
        widest = std::max(widest, std::sqrt(w.x * w.x + w.z * w.z));
      }
    }
    EXPECT_GE(low, -0.01f);
    EXPECT_LE(high, figures::kVillainColliderHeight);
    EXPECT_LE(widest, figures::kVillainColliderRadius);
    // Its feet are on the floor, and the stated height is its real top.
    EXPECT_LE(low, 0.02f);
    EXPECT_NEAR(high, f.height, 0.03f);
  }
}

TEST(Figures, VillainsDifferInHeightAndColourAtAGlance) {
  // No two villains share both their height (within 3 cm) and their main colour.
  for (int a = 0; a < figures::kVillainFigureCount; ++a)
    for (int b = a + 1; b < figures::kVillainFigureCount; ++b) {
      const Figure& fa = figures::villain_figure(a);
      const Figure& fb = figures::villain_figure(b);
      bool same_height = std::abs(fa.height - fb.height) < 0.03f;
      bool same_colour = glm::distance(Vec3(fa.materials[1].color), Vec3(fb.materials[1].color)) < 0.15f;
      EXPECT_FALSE(same_height && same_colour) << fa.name << " and " << fb.name;
    }
}

// The planted foot moves back under the body at the agent's speed when the animator plays the
// gait at FigureMotion's rate: measured on the built figure, through the engine's animator.
TEST(Figures, WalkAndRunFeetKeepPaceWithTheAgentWithinTenPercent) {
  struct Case {
    const char* state;
    float agent_speed;
  };
  const Case cases[] = {{"Walk", 1.0f}, {"Walk", 0.7f}, {"Run", 3.0f}, {"Run", 1.0f}, {"Run", 2.2f}};
  constexpr float kDt = 1.0f / 240.0f;
  for (int k = 0; k < figures::kVillainFigureCount; ++k) {
    const Figure& f = figures::villain_figure(k);
    for (const Case& c : cases) {
      SCOPED_TRACE(f.name + " " + c.state + " at " + std::to_string(c.agent_speed));
      const figures::Clip* clip = f.clip(c.state);
      ASSERT_NE(clip, nullptr);
      TestWorld tw(kDt);
      GameObject& v = tw.create("Villain");
      GameObject& root = figures::build_figure(tw.world(), v, f);
      Animator& a = v.add_component<Animator>();
      a.add_state(c.state, 1.0f, true);
      figures::add_clips(a, f);
      a.speed = figures::FigureMotion::playback_rate(*clip, c.agent_speed);
      GameObject* foot = at_path(root, f.bone_path(f.left_foot));
      GameObject* hips = at_path(root, "Hips");
      ASSERT_TRUE(foot && hips);
      tw.step(2);
      // Two cycles of the foot's height and its place along the walking direction.
      const int frames = static_cast<int>(2.0f * clip->duration / a.speed / kDt);
      std::vector<Vec3> path;
      for (int i = 0; i < frames; ++i) {
        tw.step();
        path.push_back(foot->transform().position());
      }
      float floor = 10.0f;
      for (const Vec3& p : path) floor = std::min(floor, p.y);
      // Planted: within 5 mm of its lowest. Speed from the steps in the middle of each plant.
      float travelled = 0.0f, time = 0.0f;
      for (size_t i = 3; i + 3 < path.size(); ++i) {
        bool planted = true;
        for (size_t j = i - 3; j <= i + 3; ++j) planted = planted && path[j].y < floor + 0.005f;
        if (!planted) continue;
        travelled += path[i - 1].z - path[i].z;  // the foot moves back (-Z) under a body walking +Z
        time += kDt;
      }
      ASSERT_GT(time, 0.1f * frames * kDt) << "the foot is never planted";
      EXPECT_NEAR(travelled / time, c.agent_speed, 0.1f * c.agent_speed);
    }
  }
}

// A villain's change of clip fades: half-way through the fade every bone the clips turn
// differently lies half-way between the two clips' poses (the old one still playing), and once
// the fade is over it is the new clip's pose.
TEST(Figures, AChangeOfClipFadesHalfWayBetweenTheTwoPoses) {
  struct Case {
    const char* from;
    const char* to;
    const char* parameter;
  };
  const Case cases[] = {{"Idle", "Walk", "isWalking"}, {"Walk", "Run", "isrun"}, {"Run", "Idle", "idle"}};
  constexpr float kDt = 0.01f;
  for (int k = 0; k < figures::kVillainFigureCount; ++k) {
    const Figure& f = figures::villain_figure(k);
    for (const Case& c : cases) {
      SCOPED_TRACE(f.name + " " + c.from + " to " + c.to);
      TestWorld tw(kDt);
      GameObject& v = tw.create("Villain");
      GameObject& root = figures::build_figure(tw.world(), v, f);
      Animator& a = v.add_component<Animator>();
      for (const char* s : {"Idle", "Walk", "Run"}) a.add_state(s, 1.0f, true);
      a.set_entry_state(c.from);
      a.add_transition(c.from, c.to).when(c.parameter);
      figures::add_clips(a, f);
      tw.step(37);
      const float left_at = a.state_time() + kDt;  // the old clip's time in the frame of the change
      a.set_bool(c.parameter, true);
      tw.step();
      ASSERT_EQ(a.current_state_name(), c.to);
      const int half = static_cast<int>(std::lround(figures::kClipCrossFade / 2.0f / kDt));
      tw.step(half);
      const figures::Pose old_pose = figures::sample_pose(f, f.clip(c.from), left_at + static_cast<float>(half) * kDt);
      const figures::Pose new_pose = figures::sample_pose(f, f.clip(c.to), a.state_time());
      int differing = 0;
      for (size_t b = 0; b < f.bones.size(); ++b) {
        GameObject* bone = at_path(root, f.bone_path(static_cast<int>(b)));
        ASSERT_NE(bone, nullptr);
        const Quat shown = bone->transform().local_rotation();
        const float apart = glm::degrees(glm::angle(glm::inverse(old_pose.rotation[b]) * new_pose.rotation[b]));
        if (apart < 4.0f) continue;
        ++differing;
        EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(old_pose.rotation[b]) * shown)), apart / 2.0f, 1.0f) << f.bones[b].name;
        EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(new_pose.rotation[b]) * shown)), apart / 2.0f, 1.0f) << f.bones[b].name;
      }
      EXPECT_GT(differing, 2);
      tw.step(half + 1);
      const figures::Pose settled = figures::sample_pose(f, f.clip(c.to), a.state_time());
      for (size_t b = 0; b < f.bones.size(); ++b) {
        const Quat shown = at_path(root, f.bone_path(static_cast<int>(b)))->transform().local_rotation();
        EXPECT_LT(glm::degrees(glm::angle(glm::inverse(settled.rotation[b]) * shown)), 0.5f) << f.bones[b].name;
      }
    }
  }
}

TEST(Figures, TheCharacterScreenPortraitIsDrawnFromTheVillainsFigure) {
  for (int k = 0; k < figures::kVillainFigureCount; ++k) {
    const Figure& f = figures::villain_figure(k);
    SCOPED_TRACE(f.name);
    SpritePtr shown = scenes::selection_art::portrait(k);
    ASSERT_TRUE(shown && shown->valid());
    EXPECT_EQ(shown, figures::villain_portrait(k));
    // The same pixels as a fresh picture of the figure, and not those of another villain.
    figures::PictureView view;
    view.yaw = 20.0f, view.pitch = 4.0f, view.margin = 0.04f;
    std::vector<uint8_t> fresh = figures::draw_picture(figures::figure_items(f, f.clip("Idle"), 0.4f), shown->width, shown->height, view);
    EXPECT_EQ(shown->pixels, fresh);
    SpritePtr other = scenes::selection_art::portrait((k + 1) % figures::kVillainFigureCount);
    EXPECT_NE(shown->pixels, other->pixels);
    // Something is drawn, in colour: the tint is white.
    size_t covered = 0;
    for (size_t i = 3; i < shown->pixels.size(); i += 4) covered += shown->pixels[i] > 0;
    EXPECT_GT(covered, shown->pixels.size() / 4 / 20);
    EXPECT_EQ(scenes::selection_art::portrait_color(k), Vec4(1.0f));
  }
}

// The meshes drawn under `root`, sorted (compared as a set with those of a description).
std::vector<const MeshData*> meshes_under(GameObject& root) {
  std::vector<const MeshData*> out;
  std::vector<GameObject*> todo{&root};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    if (auto* mr = o->get_component<MeshRenderer>())
      if (mr->mesh) out.push_back(mr->mesh.get());
    for (int i = o->transform().child_count() - 1; i >= 0; --i) todo.push_back(&o->transform().child(i).game_object());
  }
  std::sort(out.begin(), out.end());
  return out;
}
std::vector<const MeshData*> meshes_of(const Figure& f) {
  std::vector<const MeshData*> out;
  for (const auto& m : figures::part_meshes(f)) out.push_back(m.get());
  std::sort(out.begin(), out.end());
  return out;
}

class FiguresInTheHouse : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::register_all();
    ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
    tw.step();
  }
  GameObject* tagged(const std::string& tag) {
    for (GameObject* o : tw->all_objects())
      if (o->tag() == tag) return o;
    return nullptr;
  }
  TestWorld tw;
};

TEST_F(FiguresInTheHouse, EachVillainIsBuiltFromItsFigureWithItsClipsInItsAnimator) {
  const char* tags[] = {"Orvella", "ThadREK", "Nun", "Zombi", "Clown"};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(tags[k]);
    GameObject* v = tagged(tags[k]);
    ASSERT_NE(v, nullptr);
    GameObject* root = v->transform().find_child("Figure");
    ASSERT_NE(root, nullptr);
    const Figure& f = figures::villain_figure(k);
    EXPECT_EQ(meshes_under(*root), meshes_of(f));
    auto* anim = v->get_component<Animator>();
    ASSERT_NE(anim, nullptr);
    for (const char* state : {"Idle", "Walk", "Run", "Attack"}) {
      AnimatorState* s = anim->state(state);
      ASSERT_NE(s, nullptr) << state;
      EXPECT_EQ(s->clip.tracks.size(), f.clip(state)->tracks.size()) << state;
      EXPECT_FLOAT_EQ(s->clip.duration, f.clip(state)->duration) << state;
    }
    EXPECT_NE(v->get_component<figures::FigureMotion>(), nullptr);
  }
}

TEST_F(FiguresInTheHouse, EachItemInTheHouseInHandAndDroppedIsItsModel) {
  Detection* d = tw->find_object_of_type<Detection>(true);
  ASSERT_NE(d, nullptr);
  for (int i = 0; i < Detection::kItemCount; ++i) {
    const Figure& model = figures::item_model(i).figure;
    SCOPED_TRACE(model.name);
    GameObject* held = (d->*Detection::Items()[i].inHand).get();
    ASSERT_NE(held, nullptr);
    GameObject* look = held->transform().find_child("Look");
    ASSERT_NE(look, nullptr);
    std::vector<const MeshData*> in_hand = meshes_under(*look);
    std::vector<const MeshData*> want = meshes_of(model);
    if (i == 8) {
      // The taser's dart in hand is the loaded dart object, drawn with the model's dart mesh.
      ASSERT_TRUE(d->TaserBullet_Loaded);
      auto* dart = d->TaserBullet_Loaded->get_component<MeshRenderer>();
      ASSERT_TRUE(dart && dart->mesh);
      EXPECT_NE(std::find(want.begin(), want.end(), dart->mesh.get()), want.end());
    }
    EXPECT_EQ(in_hand, want);
    GameObject& dropped = tw->instantiate(d->*Detection::Items()[i].worldTemplate, Vec3(0.0f, 50.0f, 0.0f), quat_identity());
    EXPECT_EQ(meshes_under(dropped), want);
    // Every copy lying in the house (some items have several places).
    int lying = 0;
    for (GameObject* o : tw->all_objects()) {
      if (o == &dropped || o->tag() != dropped.tag()) continue;
      GameObject* own = o->transform().find_child("Look");
      ASSERT_NE(own, nullptr) << o->name();
      EXPECT_EQ(meshes_under(*own), want) << o->name();
      ++lying;
    }
    EXPECT_GE(lying, 1);
    EXPECT_TRUE(figures::item_icon(i)->valid());
  }
}

// What of the player's own body and hand is drawn: every visible mesh under the player's body
// and under the object that follows it on the floor.
std::vector<std::string> drawn_on_the_player(TestWorld& tw) {
  std::vector<std::string> out;
  for (GameObject* o : tw->all_objects()) {
    auto* mr = o->get_component<MeshRenderer>();
    if (!mr || !mr->visible()) continue;
    for (Transform* t = &o->transform(); t; t = t->parent()) {
      const std::string& n = t->game_object().name();
      if (t->game_object().tag() == "Player" || n == "PlayerParent") {
        out.push_back(o->name());
        break;
      }
    }
  }
  return out;
}

// Empty-handed, nothing of the player is drawn (looking down shows only the floor); carrying
// anything, the hand closes round it and goes again when it is put away.
TEST_F(FiguresInTheHouse, TheHandIsInViewOnlyWhileSomethingIsCarried) {
  Detection* d = tw->find_object_of_type<Detection>(true);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(drawn_on_the_player(tw), std::vector<std::string>{}) << "empty-handed";
  GameObject* crowbar = (d->*Detection::Items()[0].inHand).get();
  ASSERT_NE(crowbar, nullptr);
  GameObject& views = crowbar->transform().parent()->game_object();
  auto* hands = views.get_component<figures::HeldHands>();
  ASSERT_TRUE(hands && hands->hand);
  EXPECT_EQ(meshes_under(*hands->hand), meshes_of(figures::held_hand_figure()));
  struct Case {
    const char* what;
    GameObject* view;
  };
  const Case cases[] = {{"crowbar", crowbar},
                        {"boat steering", (d->*Detection::Items()[5].inHand).get()},
                        {"shotgun", (d->*Detection::Items()[11].inHand).get()},
                        {"a key of the locks", d->Keys.empty() ? nullptr : d->Keys.front().get()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.view, nullptr);
    c.view->set_active(true);
    tw.step();
    EXPECT_TRUE(hands->hand->active_in_hierarchy());
    std::vector<std::string> drawn = drawn_on_the_player(tw);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Palm"), drawn.end());
    c.view->set_active(false);
    tw.step();
    EXPECT_EQ(drawn_on_the_player(tw), std::vector<std::string>{}) << "put away";
  }
}

// How far the drawn model of a piece reaches out of the piece's own collider (0 inside it), from
// the vertices of every mesh under `look` taken into the collider's box.
float reach_out_of(GameObject& look, const BoxCollider& box) {
  const Mat4 into = glm::inverse(box.transform().local_to_world());
  const Vec3 half = box.size() * 0.5f;
  float out = 0.0f;
  std::vector<GameObject*> todo{&look};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    for (int i = 0; i < o->transform().child_count(); ++i) todo.push_back(&o->transform().child(i).game_object());
    auto* mr = o->get_component<MeshRenderer>();
    if (!mr || !mr->mesh) continue;
    const Mat4 m = into * o->transform().local_to_world();
    for (int v = 0; v < mr->mesh->vertex_count(); ++v) {
      const float* p = &mr->mesh->vertices[static_cast<size_t>(v) * MeshData::kFloatsPerVertex];
      Vec3 d = glm::abs(Vec3(m * Vec4(p[0], p[1], p[2], 1.0f)) - box.center()) - half;
      out = std::max({out, d.x, d.y, d.z});
    }
  }
  return out;
}

// The doors and lids of the house are drawn by their models, which lie on the collider that
// takes the aim and stay on it when the piece opens: a model turned the wrong way or left behind
// by its moving part sticks out of the collider by tens of centimetres.
TEST_F(FiguresInTheHouse, EachDoorAndLidIsItsModelLyingOnItsColliderClosedAndOpen) {
  struct Case {
    const char* piece;  // the object with the collider
    const char* look;   // its model's root, a child of the piece
    float reach;        // how far handles and hinges may stand out of the collider
  };
  const Case cases[] = {
      {"Kanta half 0", "Kanta leaf", 0.012f},  // slides into the wall: nothing stands out
      {"Kanta half 1", "Kanta leaf", 0.012f},
      {"securitydoor", "securitydoor leaf", 0.05f},
      {"StunGunBox", "StunGunBox leaf", 0.05f},
      {"Boat_Breaker_LockerDoor", "Boat_Breaker_LockerDoor leaf", 0.05f},
      {"WoodenboxLockVindPivot", "WoodenboxLockVindPivot leaf", 0.05f},
  };
  auto named = [&](const char* name) -> GameObject* {
    for (GameObject* o : tw->all_objects())
      if (o->name() == name) return o;
    return nullptr;
  };
  std::vector<std::pair<GameObject*, GameObject*>> pieces;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    GameObject* piece = named(c.piece);
    ASSERT_NE(piece, nullptr);
    GameObject* look = piece->transform().find_child(c.look);
    ASSERT_NE(look, nullptr);
    EXPECT_GE(meshes_under(*look).size(), 10u) << "a model, not a box";
    auto* box = piece->get_component<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_LE(reach_out_of(*look, *box), c.reach) << "closed";
    pieces.push_back({piece, look});
  }
  // Open everything the way the game does, and look again once the moves are over.
  for (auto [piece, look] : pieces) {
    if (auto* a = piece->get_component<Animator>()) a->set_enabled(true);
    if (auto* a = piece->get_component<Animation>()) a->play("Open");
  }
  std::vector<Vec3> closed_at;
  for (auto [piece, look] : pieces) closed_at.push_back(look->transform().position());
  tw.advance(2.0f);
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(cases[i].piece);
    auto [piece, look] = pieces[i];
    EXPECT_GT(glm::distance(look->transform().position(), closed_at[i]), 0.2f) << "the model moved with its piece";
    EXPECT_LE(reach_out_of(*look, *piece->get_component<BoxCollider>()), cases[i].reach) << "open";
  }
  // The stun gun box, the locker and the wooden box are drawn by their models too.
  for (const char* fixture : {"Stun gun box", "Boat locker", "Wooden box"}) {
    GameObject* f = named(fixture);
    ASSERT_NE(f, nullptr) << fixture;
    size_t drawn = 0;
    for (int i = 0; i < f->transform().child_count(); ++i) {
      GameObject& c = f->transform().child(i).game_object();
      if (c.transform().child_count() > 0 && c.get_component<MeshRenderer>() == nullptr) drawn += meshes_under(c).size();
    }
    EXPECT_GE(drawn, 20u) << fixture;
  }
}

}  // namespace

namespace {

// The head turns to a target while the senses have it, within its limits, and back to the clip's
// pose once they lose it; a laugh tips the head back over the clip.
TEST(FigureMotionTest, HeadLooksAtTheTargetOnlyWhileTheSensesHaveIt) {
  struct Case {
    const char* what;
    Vec3 target;          // where the target stands (the villain at the origin facing +Z)
    bool sees;
    float min_turn_deg;   // the head's yaw towards the target at least
    float max_turn_deg;   // and at most
  };
  const Case cases[] = {
      {"target to the right, seen", {2.0f, 0.0f, 2.0f}, true, 35.0f, 55.0f},
      {"target to the left, seen", {-2.0f, 0.0f, 2.0f}, true, -55.0f, -35.0f},
      {"target behind, seen: turns only as far as it can", {0.3f, 0.0f, -3.0f}, true, 60.0f, 80.0f},
      {"target to the right, not seen", {2.0f, 0.0f, 2.0f}, false, -12.0f, 12.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Figure& f = figures::villain_figure(1);  // no head tilt of its own
    TestWorld tw;
    GameObject& v = tw.create("Villain");
    GameObject& root = figures::build_figure(tw.world(), v, f);
    Animator& a = v.add_component<Animator>();
    a.add_state("Idle", 1.0f, true);
    figures::add_clips(a, f);
    GameObject& target = tw.create("Player");
    target.transform().set_position(c.target);
    figures::FigureMotion& m = v.add_component<figures::FigureMotion>();
    m.figure = &f;
    m.root = root;
    m.animator = a;
    m.target = target;
    const bool sees = c.sees;
    m.sees_target = [sees] { return sees; };
    tw.advance(1.0);
    GameObject* head = at_path(root, f.bone_path(f.head));
    ASSERT_NE(head, nullptr);
    Vec3 fwd = head->transform().forward();
    float yaw = glm::degrees(std::atan2(fwd.x, fwd.z));
    EXPECT_GE(yaw, c.min_turn_deg);
    EXPECT_LE(yaw, c.max_turn_deg);
    EXPECT_FLOAT_EQ(m.look_weight(), c.sees ? 1.0f : 0.0f);
  }
}

TEST(FigureMotionTest, TheLaughTipsTheHeadBackWhileTheVoiceLaughs) {
  const Figure& f = figures::villain_figure(0);
  TestWorld tw;
  GameObject& v = tw.create("Villain");
  GameObject& root = figures::build_figure(tw.world(), v, f);
  Animator& a = v.add_component<Animator>();
  a.add_state("Idle", 1.0f, true);
  figures::add_clips(a, f);
  figures::FigureMotion& m = v.add_component<figures::FigureMotion>();
  m.figure = &f;
  m.root = root;
  m.animator = a;
  bool laughing = false;
  m.laughing = [&laughing] { return laughing; };
  GameObject* head = at_path(root, f.bone_path(f.head));
  ASSERT_NE(head, nullptr);
  tw.advance(0.5);
  const float calm = head->transform().forward().y;
  laughing = true;
  tw.advance(0.1);
  const float laughing_up = head->transform().forward().y;
  EXPECT_GT(laughing_up, calm + 0.25f);  // thrown back: the face turns up
  laughing = false;
  tw.advance(0.1);
  EXPECT_NEAR(head->transform().forward().y, calm, 0.15f);
}

// The knock-out ragdoll of a villain wears that villain's parts, on the ragdoll part of each
// part's bone, and still falls as ten bodies.
TEST(FigureRagdoll, TheRagdollWearsTheFiguresPartsOnItsTenBodies) {
  for (int k = 0; k < figures::kVillainFigureCount; ++k) {
    const Figure& f = figures::villain_figure(k);
    SCOPED_TRACE(f.name);
    TestWorld tw(0.02f);
    Template t = scenes::MakeRagdollTemplate(f.name + " ragdoll", f);
    GameObject& doll = tw->instantiate(t, Vec3(0.0f, 0.0f, 0.0f), quat_identity());
    ASSERT_EQ(doll.transform().child_count(), 10);
    std::vector<const MeshData*> worn;
    for (int i = 0; i < 10; ++i) {
      GameObject& part = doll.transform().child(i).game_object();
      EXPECT_NE(part.get_component<RigidBody>(), nullptr);
      auto* box = part.get_component<MeshRenderer>();
      EXPECT_TRUE(!box || !box->enabled()) << part.name();
      GameObject* look = part.transform().find_child("Look");
      ASSERT_NE(look, nullptr) << part.name();
      for (const MeshData* m : meshes_under(*look)) worn.push_back(m);
    }
    std::sort(worn.begin(), worn.end());
    EXPECT_EQ(worn, meshes_of(f));
    // Standing as it was made, each part is where the figure's rest pose has it.
    GameObject& head = doll.transform().child(1).game_object();
    GameObject* face = head.transform().find_child("Look");
    ASSERT_TRUE(face && face->transform().child_count() > 0);
    figures::Pose rest = figures::sample_pose(f, nullptr, 0.0f);
    Vec3 head_bone(rest.world[static_cast<size_t>(f.head)][3]);
    float nearest = 10.0f;
    for (int i = 0; i < face->transform().child_count(); ++i)
      nearest = std::min(nearest, glm::distance(face->transform().child(i).position(), head_bone));
    EXPECT_LT(nearest, 0.3f);
  }
}

}  // namespace
