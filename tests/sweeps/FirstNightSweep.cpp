// The first night of a player who stands still: for each seed, a fresh game on the menus'
// normal difficulty is played from its first night with no input at all, and the game time from
// the start of play (the end of the opening cutscene) to the first capture is printed, one line
// per seed, then the median. A night without a capture within the limit counts as the limit.
//
// Usage: first_night_sweep [seeds=50] [limit_seconds=300] [first_seed=1] [level_file]
// (the shipped house unless a level file is named: a variant to compare)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "scenes/GamePlayScene.h"
#include "scenes/Scenes.h"
#include "state/Preferences.h"
#include "support/TestWorld.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

struct Night {
  float play_start = -1.0f;  // game seconds from the scene's load to the start of play
  float caught = -1.0f;      // from the start of play to the capture; -1: none
};

Night stand_still(uint32_t seed, float limit) {
  testing_support::TestWorld tw(kFrame, seed);
  scenes::register_all();
  Preferences::Instance().Days(3);
  Preferences::Instance().CurrentDays(0);
  Night n;
  if (!tw->load_scene_now("GamePlay")) return n;
  float t = 0.0f;
  const float end = limit + 20.0f;
  engine::GameObject* panel = nullptr;
  for (engine::GameObject* o : tw->all_objects())
    if (o->name() == "GamePlayPanel") panel = o;
  while (t < end) {
    tw.step();
    t += kFrame;
    if (n.play_start < 0.0f && panel && panel->active_in_hierarchy()) n.play_start = t;
    if (Preferences::Instance().Days() < 3) {  // the capture has cost a night
      n.caught = t - std::max(n.play_start, 0.0f);
      break;
    }
    if (n.play_start >= 0.0f && t - n.play_start >= limit) break;
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const int seeds = argc > 1 ? std::atoi(argv[1]) : 50;
  const float limit = argc > 2 ? static_cast<float>(std::atof(argv[2])) : 300.0f;
  const int first = argc > 3 ? std::atoi(argv[3]) : 1;
  if (argc > 4) scenes::set_level_file(argv[4]);
  std::vector<float> times;
  int caught = 0;
  for (int s = first; s < first + seeds; ++s) {
    const Night n = stand_still(static_cast<uint32_t>(s), limit);
    const float t = n.caught >= 0.0f ? n.caught : limit;
    caught += n.caught >= 0.0f;
    times.push_back(t);
    std::printf("seed %3d  play starts at %5.1f s  %s %6.1f s\n", s, n.play_start,
                n.caught >= 0.0f ? "caught after" : "not caught in", t);
    std::fflush(stdout);
  }
  std::sort(times.begin(), times.end());
  const size_t m = times.size();
  const float median = m == 0 ? 0.0f : (m % 2 ? times[m / 2] : 0.5f * (times[m / 2 - 1] + times[m / 2]));
  std::printf("median time to the first capture: %.1f s (%d of %zu caught within %.0f s)\n", median, caught, m,
              limit);
  return 0;
}
