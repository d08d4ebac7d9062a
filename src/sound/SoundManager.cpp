/*
 * Plays looping music and one-shot UI sounds through one surviving object reached by static calls.
 * A music request turns the running tracks into fade-outs and appends a silent new one to tracks_.
 * From then on late_update does the work: it moves the fades on, writes the volumes and removes
 * tracks that have ended. A track's source can vanish with its scene, so its handle is tested
 * before use.
 */
#include "sound/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/SettingsStore.h"
#include "engine/audio/AudioSource.h"

float SoundManager::globalMusicVolume = 1.0f;
float SoundManager::globalUISoundsVolume = 1.0f;
engine::Ref<SoundManager> SoundManager::Instance;

HE_STATICS_RESET({
  SoundManager::Instance = {};
  SoundManager::globalMusicVolume = 1.0f;
  SoundManager::globalUISoundsVolume = 1.0f;
});

namespace {
// A factor outside 0..1 counts as the nearer end: 1.5 plays as 1.0.
float Factor(float f) { return std::clamp(f, 0.0f, 1.0f); }
// Both the component and its object must be active before a music track's play() is called; until
// then the track waits.
bool Live(const engine::AudioSource& s) { return s.enabled() && s.game_object().active_in_hierarchy(); }
}  // namespace

SoundManager& SoundManager::Get() {
  if (SoundManager* s = Instance.get()) return *s;
  engine::GameObject& object = engine::World::get().create("SoundManager");
  object.dont_destroy_on_load();
  SoundManager& made = object.add_component<SoundManager>();
  // Inside a build scope awake comes later; the instance is this one from now on.
  Instance = made;
  return made;
}

void SoundManager::PlayMusic(const engine::ClipRef& clip) {
  if (!clip) {
    engine::log_error("Sound Manager: Audio clip is null, cannot play music");
    return;
  }
  Get().StartMusic(clip);
}

void SoundManager::PlayUISound(const engine::ClipRef& clip) {
  if (!clip) {
    engine::log_error("Sound Manager: Audio clip is null, cannot play UI sound");
    return;
  }
  Get().StartUISound(clip);
}

float SoundManager::Track::Volume() const {
  // Linear fade: 0.25 s into a one-second fade from 0 to 0.5, t is 0.25 and the volume 0.125.
  const float t = std::clamp(elapsed / kMusicFadeSeconds, 0.0f, 1.0f);
  return from + (to - from) * t;
}

engine::AudioSource* SoundManager::CurrentMusic() const {
  // Newest first. StartMusic fades out the older tracks before it appends, so at most one track is
  // not fading out.
  for (auto it = tracks_.rbegin(); it != tracks_.rend(); ++it)
    if (!it->fadingOut) return it->source.get();
  return nullptr;
}

void SoundManager::awake() {
  // Get() may already have pointed Instance at this object before awake runs, so being set is not
  // enough to make this one a duplicate.
  if (Instance && Instance.get() != this) {
    // A second player (a scene that brings its own): the first one stays the player of the run.
    engine::destroy(static_cast<engine::Component&>(*this));
    return;
  }
  Instance = *this;
  game_object().dont_destroy_on_load();
  LoadMasterVolume();
  EnsureUISource();
}

void SoundManager::on_destroy() {
  // A duplicate destroyed in awake must not clear the handle of the first player.
  if (Instance.get() == this) Instance = {};
}

void SoundManager::LoadMasterVolume() {
  auto& store = engine::World::get().service<engine::SettingsStore>();
  // The cast comes before the division, so a stored 80 gives 0.8 and not an integer 0.
  engine::AudioMixer::set_master_volume(static_cast<float>(store.get_int(kMasterVolumeKey, 100)) / 100.0f);
}

void SoundManager::SetMasterVolume(float volume) {
  engine::AudioMixer::set_master_volume(volume);
  // Saves what the mixer holds after the call, not the argument. Rounded, not cut: 0.456 is stored
  // as 46.
  const int percent = static_cast<int>(std::lround(engine::AudioMixer::master_volume() * 100.0f));
  engine::World::get().service<engine::SettingsStore>().set_int(kMasterVolumeKey, percent);
}

float SoundManager::MasterVolume() { return engine::AudioMixer::master_volume(); }

engine::AudioSource& SoundManager::EnsureUISource() {
  // Made on demand as well as in awake, because a UI sound can be asked for before awake has run.
  if (engine::AudioSource* s = uiSource_.get()) return *s;
  auto& source = game_object().add_component<engine::AudioSource>();
  source.ignore_listener_pause = true;
  source.bus = engine::AudioBus::UI;
  source.volume = Factor(globalUISoundsVolume);
  uiSource_ = source;
  return source;
}

void SoundManager::StartMusic(const engine::ClipRef& clip) {
  // Drop handles of tracks that a scene load has ended, so the current one is found right.
  std::erase_if(tracks_, [](const Track& t) { return !t.source; });
  // A clip that is only fading out is not current, so asking for it again starts a fresh track
  // beside the old one.
  if (engine::AudioSource* current = CurrentMusic(); current && current->clip == clip) return;

  // Must come before the new track is appended, or that track would be ended too.
  FadeOutTracks();

  // A root object of the current scene: the track ends with a scene load.
  engine::GameObject& object = engine::World::get().create("SoundManager Music " + clip->name());
  auto& source = object.add_component<engine::AudioSource>();
  source.clip = clip;
  source.loop = true;
  source.bus = engine::AudioBus::Music;
  // Silent until Refresh writes the first faded volume, so the music does not start with a burst.
  source.volume = 0.0f;
  Track track;
  track.source = source;
  track.from = 0.0f;
  track.to = kMusicVolume;
  // A source that is not live yet is left for Refresh to start.
  if (Live(source)) {
    source.play();
    track.started = true;
  }
  tracks_.push_back(std::move(track));
}

void SoundManager::FadeOutTracks() {
  for (Track& t : tracks_) {
    if (!t.source || t.fadingOut) continue;
    if (!t.started) {  // replaced or stopped before it ever sounded: nothing to fade
      engine::destroy(t.source->game_object());
      t.source = {};
      continue;
    }
    // Volume() reads from, to and elapsed, so it has to run before they are overwritten. A track
    // cut off 0.3 s into its fade-in goes on from 0.15 down to 0, without a jump.
    t.from = t.Volume();
    t.to = 0.0f;
    t.elapsed = 0.0f;
    t.fadingOut = true;
  }
  std::erase_if(tracks_, [](const Track& t) { return !t.source; });
}

void SoundManager::StopMusic() {
  // Nothing to end without a player: StopMusic never makes one.
  if (SoundManager* s = Instance.get()) s->FadeOutTracks();
}

void SoundManager::StartUISound(const engine::ClipRef& clip) {
  engine::AudioSource& source = EnsureUISource();
  // Applied here too, so a factor changed since the last late update already counts for this
  // click.
  source.volume = Factor(globalUISoundsVolume);
  source.play_one_shot(clip, kUISoundVolume);
}

void SoundManager::late_update() {
  // While the global audio pause holds the sounds, it holds their fades too.
  Refresh(engine::AudioListener::paused() ? 0.0f : world().unscaled_dt());
}

void SoundManager::Refresh(float seconds) {
  const float music = Factor(globalMusicVolume);
  // The index moves on only when a track is kept; after an erase the next track sits at the same
  // i.
  for (size_t i = 0; i < tracks_.size();) {
    Track& t = tracks_[i];
    engine::AudioSource* source = t.source.get();
    if (!source) {  // ended by a scene load
      tracks_.erase(tracks_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!t.started && Live(*source)) {
      source->play();
      t.started = true;
    }
    // The fade clock stands still until the track plays, so a waiting track does not lose its
    // fade-in. The cap lets the test below compare against the exact end.
    if (t.started) t.elapsed = std::min(t.elapsed + seconds, kMusicFadeSeconds);
    if (t.fadingOut && t.elapsed >= kMusicFadeSeconds) {
      source->stop();
      engine::destroy(source->game_object());
      tracks_.erase(tracks_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // The factor is applied to the source only and never stored in the track, so fades keep their
    // own scale: 0.5 with factor 0.4 plays at 0.2.
    source->volume = t.Volume() * music;
    ++i;
  }
  if (engine::AudioSource* ui = uiSource_.get()) ui->volume = Factor(globalUISoundsVolume);
}
