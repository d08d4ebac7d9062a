#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
}

// The game's shared sound player: one object for the whole run of the app (it survives scene
// loads) that plays the background music of a scene and the click sounds of the menus, on two
// channels with a global volume factor each.
//
// Every frame (late update, so that factors changed by this frame's handlers count) each
// playing sound gets volume = its own volume × its channel's factor; the mixer multiplies by
// the platform's global audio volume (AudioListener::volume) when it mixes. A changed factor
// therefore reaches running sounds within one frame, and factor 0 mutes without stopping.
//
// Music: each track plays on its own object of the current scene, so a scene load ends it.
// Fades run in real time (a pause of the game's time scale does not hold them) and hold while
// the global audio pause is on, like the sound they shape. The UI channel lives on the
// player's own object and ignores the global audio pause, so that the buttons of a paused
// panel still click.
class SoundManager : public engine::Behaviour {
 public:
  // Volume of a music track once faded in, and length of its fades in seconds.
  static constexpr float kMusicVolume = 0.5f;
  static constexpr float kMusicFadeSeconds = 1.0f;
  // Own volume of a UI sound (louder than full scale on purpose: clicks are mixed quietly).
  static constexpr float kUISoundVolume = 2.0f;

  // Channel factors, 0..1 (clamped when applied), 1 when the app starts, not saved.
  static float globalMusicVolume;
  static float globalUISoundsVolume;

  // The master volume over every bus (engine::AudioMixer::master_volume), 0..1: saved as a
  // whole percent under kMasterVolumeKey, read back when the player of the run wakes. Music,
  // effects, voices and UI are its buses.
  static constexpr const char* kMasterVolumeKey = "soundMasterVolumePercent";
  static void SetMasterVolume(float volume);
  static float MasterVolume();

  // The player of the run. Empty until one wakes or Get() makes one.
  static engine::Ref<SoundManager> Instance;
  // The player of the run, made on its own surviving object in the current world on first use.
  static SoundManager& Get();

  // Makes `clip` the music track: looping, volume kMusicVolume, fading in over
  // kMusicFadeSeconds while the track that was playing fades out over the same time and stops.
  // The track that is already the current one (same clip, not fading out) goes on unchanged.
  // A null clip logs "Sound Manager: Audio clip is null, cannot play music" and changes nothing.
  static void PlayMusic(const engine::ClipRef& clip);
  // Ends the music: every track still sounding fades out over kMusicFadeSeconds of real time,
  // stops and goes away, and the scene stays silent until the next PlayMusic. With no track it
  // does nothing (and logs nothing). The channel factors and the global audio pause are left
  // as they are; sounds on other sources play on.
  static void StopMusic();
  // Plays `clip` once on the UI-sound channel at volume kUISoundVolume. A null clip logs an
  // error and plays nothing.
  static void PlayUISound(const engine::ClipRef& clip);

  // The music track now current (fading in or playing); null when none.
  engine::AudioSource* CurrentMusic() const;
  // Music tracks still sounding, the current one last (a fading-out track comes first).
  int MusicTrackCount() const { return static_cast<int>(tracks_.size()); }
  // The UI-sound channel's source.
  engine::AudioSource* UISource() const { return uiSource_.get(); }

  void awake() override;
  void late_update() override;
  void on_destroy() override;

 private:
  struct Track {
    engine::Ref<engine::AudioSource> source;  // on the track's own scene object
    float from = 0.0f;                        // own volume at the start of the current fade
    float to = kMusicVolume;                  // own volume at its end
    float elapsed = 0.0f;                     // seconds into the current fade
    bool fadingOut = false;                   // stops and goes away when the fade ends
    bool started = false;                     // play() has run (it waits for a live source)
    float Volume() const;
  };

  void StartMusic(const engine::ClipRef& clip);
  // Turns every track that is not yet fading out into a fade-out from its volume now; a track
  // that never sounded goes at once.
  void FadeOutTracks();
  void StartUISound(const engine::ClipRef& clip);
  // Advances the fades by `seconds`, starts waiting tracks, drops finished ones and applies
  // the channel factors.
  void Refresh(float seconds);
  engine::AudioSource& EnsureUISource();
  void LoadMasterVolume();

  std::vector<Track> tracks_;
  engine::Ref<engine::AudioSource> uiSource_;
};
