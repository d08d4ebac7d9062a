// The house's own events in the real game scene: each is heard where it happens, in the frame it
// happens, with its caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/interaction/Detection.h"
#include "scenes/GamePlayScene.h"
#include "scenes/GameSounds.h"
#include "scenes/Scenes.h"
#include "scenes/WorldButton.h"
#include "sound/BoatEngine.h"
#include "sound/Captions.h"
#include "sound/SoundCue.h"
#include "state/Preferences.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Starts the game scene on a later night with captions on, makes a house event happen, and checks
// the sound source, its place and its caption. Events are set off through the game's own state,
// such as the flags on Detection, a button press or an object switched off, and the world is then
// stepped so that the sound code can notice. Play() has to run first, since it fills the pointers
// the tests and the caption lookup use. One test goes through a table of events, the other follows
// the boat engine from its start clip into its loop.
struct Game {
  testing_support::TestWorld tw;
  Detection* det = nullptr;
  Captions* captions = nullptr;

  // The captions switch and the night are set before the scene loads, so the scene starts with
  // them. The ASSERTs leave only this method, so a caller carries on even when a pointer is null.
  void Play() {
    scenes::register_all();
    Captions::SetEnabled(true);
    Preferences::Instance().Days(2);
    Preferences::Instance().CurrentDays(1);  // a later night: no opening cutscene
    ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
    tw.advance(3.5);
    det = tw->find_object_of_type<Detection>();
    captions = tw->find_object_of_type<Captions>();
    ASSERT_NE(det, nullptr);
    ASSERT_NE(captions, nullptr);
  }
  // Gives the first match in the world's object list, or null when there is none.
  GameObject* Named(const std::string& name) {
    for (GameObject* o : tw->all_objects())
      if (o->name() == name) return o;
    return nullptr;
  }
  GameObject* Tagged(const std::string& tag) {
    for (GameObject* o : tw->all_objects())
      if (o->compare_tag(tag)) return o;
    return nullptr;
  }
  // Matches part of a line, so the table can name a few telling words instead of the full caption.
  bool Captioned(const std::string& what) const {
    for (const std::string& line : captions->Lines())
      if (line.find(what) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST(EventSounds, EachEventIsHeardWhereItHappens) {
  // `find` runs before `happen`, while the object is still in its first state, and copies the
  // position out, so the event may switch the object off afterwards.
  struct Case {
    const char* name;
    const char* caption;
    // Finds the source that should sound and where the event is; false when the scene lacks it.
    std::function<bool(Game&, AudioSource*&, Vec3&)> find;
    std::function<void(Game&)> happen;  // what the game does at that moment
    ClipRef clip;                       // the clip the source's last voice plays (main voices only), or null
  };
  const scenes::GameSounds& sounds = scenes::make_game_sounds();
  const Case cases[] = {
      {"the boat escape starts the engine", "boat engine starts",
       [](Game& g, AudioSource*& s, Vec3& at) {
         BoatEngine* e = g.tw->find_object_of_type<BoatEngine>(true);
         if (!e) return false;
         s = e->startSource.get();
         at = e->transform().position();
         return s != nullptr;
       },
       [](Game& g) {
         // All four parts are attached in the same frame, so the start is due in the very next
         // step.
         g.det->IsBoatSteeringAttached = g.det->IsBoatSparkPlugAttached = true;
         g.det->IsBoatOilFilledAttached = g.det->IsBoatKeyAttached = true;
       },
       nullptr},
      {"a keypad press beeps", "keypad beeps",
       [](Game& g, AudioSource*& s, Vec3& at) {
         GameObject* pad = g.Named("Keypad");
         if (!pad) return false;
         s = pad->get_component<AudioSource>();
         at = pad->transform().position();
         return s != nullptr;
       },
       [](Game& g) { g.Named("Keypad")->get_component<scenes::WorldButton>()->press(); }, nullptr},
      {"the chest taken springs its coins", "coins jingle",
       [](Game& g, AudioSource*& s, Vec3& at) {
         GameObject* chest = g.Tagged("Chest");
         GameObject* opened = g.Named("Opened chest");
         if (!chest || !opened) return false;
         // The coins sound from the opened chest, while the event's place is taken from the closed
         // one, so the distance check also shows that the two stand together.
         s = opened->get_component<AudioSource>();
         at = chest->transform().position();
         return s != nullptr;
       },
       [](Game& g) { g.Tagged("Chest")->set_active(false); }, sounds.chestCoins},
      {"the planks prised off", "planks wrenched off",
       [](Game& g, AudioSource*& s, Vec3& at) {
         // Takes whichever SoundCue the world finds first. The distance to the planks, checked
         // below, would fail if that cue belonged somewhere else.
         SoundCue* cue = g.tw->find_object_of_type<SoundCue>();
         GameObject* planks = g.Tagged("MainDoorPlanka");
         if (!cue || !planks) return false;
         s = cue->source.get();
         at = planks->transform().position();
         return s != nullptr;
       },
       [](Game& g) { g.det->IsMainDoorPlankaUnlocked = true; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps flags and playing voices of one event out of the next.
    Game g;
    g.Play();
    AudioSource* source = nullptr;
    Vec3 at{0.0f};
    ASSERT_TRUE(c.find(g, source, at));
    // A blend near 1 means a sound placed in the world, without which the source's position would
    // not matter to the listener.
    EXPECT_GT(source->spatial_blend, 0.99f);
    EXPECT_LT(glm::distance(source->transform().position(), at), 1.5f);
    // The source has to be silent beforehand, or a voice counted after the event would prove
    // nothing.
    EXPECT_EQ(source->voice_count(), 0);
    c.happen(g);
    g.tw.step();
    EXPECT_GT(source->voice_count(), 0);
    if (c.clip) {
      EXPECT_EQ(source->clip, c.clip);
    }
    // The sound is due after one step; the caption is given a second one.
    g.tw.step();
    EXPECT_TRUE(g.Captioned(c.caption)) << (g.captions->Lines().empty() ? "" : g.captions->Lines()[0]);
  }
}

// Once started, the engine runs on its loop while the boat runs, the start's end overlapping the
// loop's beginning.
TEST(EventSounds, TheBoatEngineRunsOnAfterItsStart) {
  Game g;
  g.Play();
  BoatEngine* e = g.tw->find_object_of_type<BoatEngine>(true);
  ASSERT_NE(e, nullptr);
  g.det->IsBoatSteeringAttached = g.det->IsBoatSparkPlugAttached = true;
  g.det->IsBoatOilFilledAttached = g.det->IsBoatKeyAttached = true;
  const float start = scenes::make_game_sounds().boatEngineStart->length();
  // The loop is due kRunAfter seconds before the start clip ends. This stops 0.1 s short of that
  // moment, and the next 0.2 s end 0.1 s past it, where both sources have to be playing.
  g.tw.advance(start - BoatEngine::kRunAfter - 0.1);
  EXPECT_TRUE(e->startSource->is_playing());
  EXPECT_FALSE(e->runSource->is_playing());
  g.tw.advance(0.2);
  EXPECT_TRUE(e->startSource->is_playing());
  EXPECT_TRUE(e->runSource->is_playing());
  // Adds up to 4.1 s beyond the length of the start clip, so the start has run out and only the
  // loop is left.
  g.tw.advance(BoatEngine::kRunAfter + 4.0);
  EXPECT_FALSE(e->startSource->is_playing());
  EXPECT_TRUE(e->runSource->is_playing());
  EXPECT_TRUE(e->runSource->loop);
  EXPECT_EQ(e->runSource->clip, scenes::make_game_sounds().boatEngineRun);
  // Checked last, when the loop has been running for several seconds and has to be at the
  // component's full volume.
  EXPECT_NEAR(e->runSource->volume, e->volume, 1e-6f);
}
