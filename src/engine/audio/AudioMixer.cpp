#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlacedSoundRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

class NullAudioOutput final : public AudioOutput {
 public:
  int sample_rate() const override { return 0; }
  void write(const float*, int) override {}
  const char* name() const override { return "null"; }
};

struct Gains {
  float left;
  float right;
};

// Advances `v` by `clip_frames` frames of its clip without producing samples.
void skip_voice(AudioSource::Voice& v, double clip_frames, bool loop) {
  const double n = static_cast<double>(v.clip->frames());
  v.position += clip_frames;
  if (v.position < n) return;
  if (loop && n > 0.0) {
    // A long frame can pass the end of a short clip several times, so the remainder is taken:
    // position 250 in a 100-frame clip becomes 50.
    v.position = std::fmod(v.position, n);
  } else {
    v.active = false;
  }
}

// Adds `frames` output frames of `v` into `out` (interleaved stereo), `step` clip frames per
// output frame, with linear interpolation between clip frames.
void mix_voice(AudioSource::Voice& v, float* out, int frames, double step, bool loop, Gains g) {
  const AudioClip& clip = *v.clip;
  const size_t n = clip.frames();
  const double end = static_cast<double>(n);
  for (int i = 0; i < frames; ++i) {
    // Checked before any sample is read, because set_time can leave the position exactly at the
    // clip's end.
    if (v.position >= end) {
      if (!loop || n == 0) {
        v.active = false;
        return;
      }
      v.position = std::fmod(v.position, end);
    }
    const size_t f = static_cast<size_t>(v.position);
    const float t = static_cast<float>(v.position - static_cast<double>(f));
    // A looping voice blends its last frame into frame 0, which avoids a jump at the seam.
    // Position 2.25 gives f = 2 and t = 0.25: three quarters of frame 2 plus one quarter of frame
    // 3.
    const size_t next = f + 1 < n ? f + 1 : (loop ? 0 : n);
    const float l = clip.sample(f, 0) + (clip.sample(next, 0) - clip.sample(f, 0)) * t;
    const float r = clip.sample(f, 1) + (clip.sample(next, 1) - clip.sample(f, 1)) * t;
    out[2 * i] += l * g.left;
    out[2 * i + 1] += r * g.right;
    v.position += step;
  }
  // Settles a voice that ended on the last output frame now, so it does not count as sounding
  // until the next advance.
  if (v.position >= end) {
    if (loop && n > 0) {
      v.position = std::fmod(v.position, end);
    } else {
      v.active = false;
    }
  }
}

}  // namespace

std::unique_ptr<AudioOutput> make_null_audio_output() { return std::make_unique<NullAudioOutput>(); }

float AudioMixer::master_volume_ = 1.0f;
float AudioMixer::bus_volumes_[kAudioBusCount] = {1.0f, 1.0f, 1.0f, 1.0f};

HE_STATICS_RESET({
  AudioMixer::set_master_volume(1.0f);
  for (int b = 0; b < kAudioBusCount; ++b) AudioMixer::set_bus_volume(static_cast<AudioBus>(b), 1.0f);
});

float AudioMixer::master_volume() { return master_volume_; }
void AudioMixer::set_master_volume(float volume) { master_volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f; }
float AudioMixer::bus_volume(AudioBus bus) { return bus_volumes_[static_cast<int>(bus) % kAudioBusCount]; }
void AudioMixer::set_bus_volume(AudioBus bus, float volume) {
  bus_volumes_[static_cast<int>(bus) % kAudioBusCount] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

float AudioMixer::distance_gain(const AudioSource& source, float d) {
  const float lo = std::max(0.01f, source.min_distance);
  const float hi = std::max(lo + 0.01f, source.max_distance);
  const float c = std::clamp(d, lo, hi);
  if (source.rolloff == Rolloff::Linear) return 1.0f - (c - lo) / (hi - lo);
  return lo / c;
}

void AudioMixer::update_listener() {
  AudioListener* l = listener_.get();
  if (!l || !l->enabled() || !l->game_object().active_in_hierarchy()) {
    const AudioListener* before = l;
    listener_ = {};
    l = nullptr;
    for (AudioListener* candidate : world().find_objects_of_type<AudioListener>()) {
      if (candidate->enabled()) {
        l = candidate;
        listener_ = Ref<AudioListener>(*candidate);
        break;
      }
    }
    // The ears moved to another view (a cut): what lies between them and each sound is new,
    // so every placed source asks its ray again rather than easing out of the old answer.
    if (l && l != before)
      for (const Ref<AudioSource>& r : sources_)
        if (AudioSource* s = r.get()) s->occlusion_fresh_ = true;
  }
  // With no listener enabled (the view handed to a camera without one, as at a capture) the ears
  // stay where they last were, rather than jumping to the origin and losing what is close by.
  if (!l) return;
  const Transform& t = l->game_object().transform();
  pose_ = ListenerPose{t.position(), t.right(), t.up(), t.forward()};
}

AudioMixer::ListenerPose AudioMixer::listener_pose() {
  update_listener();
  return pose_;
}

Vec3 AudioMixer::to_listener_space(Vec3 p) {
  update_listener();
  const Vec3 d = p - pose_.position;
  return Vec3{glm::dot(d, pose_.right), glm::dot(d, pose_.up), glm::dot(d, pose_.forward)};
}

void AudioMixer::set_room_reverb(RoomReverb room) {
  room_ = room;
  if (placed_) placed_->set_reverb(room);
}

void AudioMixer::update_occlusion(AudioSource& s, float seconds, Vec3 at) {
  // A source that starts sounding (or hears from a new listener) casts its ray now and takes
  // the answer as it is: the smoothing is for a source or listener moving past an edge, not for
  // a sound that starts with the muffling left over from one played long ago, elsewhere.
  const bool fresh = s.occlusion_fresh_;
  s.occlusion_fresh_ = false;
  s.occlusion_timer_ -= seconds;
  if (fresh || s.occlusion_timer_ <= 0.0f) {
    s.occlusion_timer_ += kOcclusionInterval;
    if (fresh || s.occlusion_timer_ <= 0.0f) s.occlusion_timer_ = kOcclusionInterval;
    float target = 0.0f;
    PhysicsWorld* physics = world().find_service<PhysicsWorld>();
    const Vec3 d = at - pose_.position;
    const float length = glm::length(d);
    if (physics && s.occlusion && length > 0.05f) {
      // Anything between the two but the source's own body and the listener's counts as a wall.
      const Transform* own = &s.game_object().transform().root();
      AudioListener* l = listener_.get();
      const Transform* ears = l ? &l->game_object().transform().root() : nullptr;
      for (const RaycastHit& hit : physics->raycast_all(Ray{pose_.position, d / length}, length)) {
        if (!hit.game_object || hit.distance >= length - 0.05f) continue;
        const Transform* root = &hit.game_object->transform().root();
        if (root == own || root == ears) continue;
        target = 1.0f;
        break;
      }
    }
    s.occlusion_target_ = target;
  }
  const float k = fresh ? 1.0f : std::clamp(seconds / kOcclusionSmoothing, 0.0f, 1.0f);
  s.occluded_ += (s.occlusion_target_ - s.occluded_) * k;
}

void AudioMixer::limit(float* stereo, int frames, int rate) {
  // Peak limiter on the pair: instant attack (a peak above full scale is brought to full scale
  // at once, on both channels alike), then the gain is held for a while, so that a steady loud
  // mix keeps its wave shape, and released exponentially.
  const double release = 1.0 - std::exp(-1.0 / (static_cast<double>(kLimiterReleaseSeconds) * rate));
  const int hold_frames = static_cast<int>(kLimiterHoldSeconds * static_cast<float>(rate));
  const double master = master_volume_;
  double g = limiter_gain_;
  for (int i = 0; i < frames; ++i) {
    double l = stereo[2 * i] * master;
    double r = stereo[2 * i + 1] * master;
    if (!std::isfinite(l)) l = 0.0;
    if (!std::isfinite(r)) r = 0.0;
    if (limiter_hold_ > 0) {
      --limiter_hold_;
    } else {
      g += (1.0 - g) * release;
    }
    const double peak = std::max(std::abs(l), std::abs(r));
    if (peak * g > 1.0) {
      g = 1.0 / peak;
      limiter_hold_ = hold_frames;
    }
    stereo[2 * i] = static_cast<float>(std::clamp(l * g, -1.0, 1.0));
    stereo[2 * i + 1] = static_cast<float>(std::clamp(r * g, -1.0, 1.0));
  }
  limiter_gain_ = g;
}

AudioMixer::AudioMixer(World& world) : Service(world) {
  if (!world.options().headless) output_ = make_sdl_audio_output();
  if (!output_) output_ = make_null_audio_output();
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::set_output(std::unique_ptr<AudioOutput> output) {
  output_ = output ? std::move(output) : make_null_audio_output();
  // The carry is a fraction of a frame at the old output's rate, so it means nothing to the new
  // one.
  frame_carry_ = 0.0;
}

std::unique_ptr<AudioOutput> AudioMixer::release_output() {
  std::unique_ptr<AudioOutput> out = std::move(output_);
  output_ = make_null_audio_output();
  frame_carry_ = 0.0;
  return out;
}

int AudioMixer::sounding_sources() const {
  int n = 0;
  // stop() empties a source without taking it off the list, so the voices have to be checked here.
  for (const Ref<AudioSource>& r : sources_)
    if (const AudioSource* s = r.get(); s && s->voice_count() > 0) ++n;
  return n;
}

void AudioMixer::track(AudioSource& source) { sources_.emplace_back(source); }

void AudioMixer::end_frame() { advance(world().unscaled_dt()); }

void AudioMixer::advance(float seconds) {
  if (!(seconds > 0.0f)) return;
  const int rate = output_->sample_rate();
  int frames = 0;
  if (rate > 0) {
    const double exact = static_cast<double>(seconds) * rate + frame_carry_;
    frames = static_cast<int>(exact);
    frame_carry_ = exact - frames;
    buffer_.assign(static_cast<size_t>(frames) * 2, 0.0f);
  }
  const float listener_volume = AudioListener::volume();
  const bool listener_paused = AudioListener::paused();

  // The placed part goes through OpenAL at the output's rate; opened when first needed.
  if (rate > 0 && (!placed_ || placed_->sample_rate() != rate) && placed_failed_rate_ != rate) {
    bool any_placed = false;
    for (const Ref<AudioSource>& r : sources_)
      if (const AudioSource* s = r.get(); s && s->spatial_blend > 0.0f) any_placed = true;
    if (any_placed) {
      placed_ = PlacedSoundRenderer::open(rate);
      if (placed_) {
        placed_->set_reverb(room_);
      } else {
        placed_failed_rate_ = rate;
      }
    }
  }
  PlacedSoundRenderer* placed = rate > 0 && placed_ && placed_->sample_rate() == rate ? placed_.get() : nullptr;
  update_listener();
  std::vector<unsigned> live;  // renderer voices still wanted after this frame's walk

  // Nothing below calls game code, so the list cannot change during the walk.
  size_t keep = 0;
  for (size_t i = 0; i < sources_.size(); ++i) {
    AudioSource* s = sources_[i].get();
    if (!s) continue;
    const bool held = s->paused_ || (listener_paused && !s->ignore_listener_pause);
    const float blend = std::isfinite(s->spatial_blend) ? std::clamp(s->spatial_blend, 0.0f, 1.0f) : 0.0f;
    const double pitch = std::clamp(s->pitch, 0.0f, 3.0f);
    const float base = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f) * listener_volume * bus_volume(s->bus);
    PlacedSoundRenderer::VoiceState placed_state;
    Gains placed_gains{0.0f, 0.0f};  // without the renderer: level and a constant-power pan
    if (blend > 0.0f) {
      const Transform& t = s->game_object().transform();
      const Vec3 at = t.position() + t.rotation() * s->placed_offset;
      update_occlusion(*s, held ? 0.0f : seconds, at);
      const Vec3 d = at - pose_.position;
      placed_state.relative = Vec3{glm::dot(d, pose_.right), glm::dot(d, pose_.up), glm::dot(d, pose_.forward)};
      placed_state.gain = base * blend;
      placed_state.pitch = static_cast<float>(pitch);
      placed_state.held = held;
      placed_state.rolloff = s->rolloff;
      placed_state.min_distance = s->min_distance;
      placed_state.max_distance = s->max_distance;
      placed_state.occlusion = s->occluded_;
      if (!placed) {
        const float distance = glm::length(placed_state.relative);
        const float level = base * blend * distance_gain(*s, distance) * (1.0f - 0.65f * s->occluded_);
        const float side = distance > 1e-4f ? std::clamp(placed_state.relative.x / distance, -1.0f, 1.0f) : 0.0f;
        const float angle = (side + 1.0f) * 0.25f * 3.14159265f;
        placed_gains = Gains{level * std::cos(angle), level * std::sin(angle)};
      }
    }
    if (placed && blend > 0.0f) {
      auto place = [&](AudioSource::Voice& v, bool loop) {
        if (!v.active) return;
        PlacedSoundRenderer::VoiceState vs = placed_state;
        vs.gain *= v.volume_scale;
        vs.loop = loop;
        vs.position = v.position;
        v.placed = placed->update(v.placed, v.clip, vs);
        if (v.placed) live.push_back(v.placed);
      };
      place(s->main_, s->loop);
      for (AudioSource::Voice& v : s->shots_) place(v, false);
    } else if (!held) {
      // A source that is no longer placed leaves the renderer (its voices are dropped below).
      s->main_.placed = 0;
      for (AudioSource::Voice& v : s->shots_) v.placed = 0;
    } else {
      if (s->main_.placed) live.push_back(s->main_.placed);
      for (AudioSource::Voice& v : s->shots_)
        if (v.placed) live.push_back(v.placed);
    }
    if (!held) {
      const float flat = base * (1.0f - blend);
      const float pan = std::clamp(s->pan, -1.0f, 1.0f);
      const Gains pan_gains{pan > 0.0f ? 1.0f - pan : 1.0f, pan < 0.0f ? 1.0f + pan : 1.0f};
      auto run = [&](AudioSource::Voice& v, bool loop) {
        const double clip_rate = v.clip->sample_rate();
        if (rate > 0) {
          const float g = flat * v.volume_scale;
          mix_voice(v, buffer_.data(), frames, clip_rate * pitch / rate, loop,
                    Gains{g * pan_gains.left + placed_gains.left * v.volume_scale,
                          g * pan_gains.right + placed_gains.right * v.volume_scale});
        } else {
          skip_voice(v, static_cast<double>(seconds) * clip_rate * pitch, loop);
        }
      };
      if (s->main_.active) {
        run(s->main_, s->loop);
        if (!s->main_.active) s->main_ = AudioSource::Voice{};
      }
      for (AudioSource::Voice& v : s->shots_) run(v, false);
      std::erase_if(s->shots_, [](const AudioSource::Voice& v) { return !v.active; });
    }
    if (s->voice_count() == 0) {
      s->tracked_ = false;
      continue;
    }
    sources_[keep++] = sources_[i];
  }
  sources_.resize(keep);

  if (placed) {
    // Voices of stopped, replaced or destroyed sources are not in `live`: they end here; the ones
    // that ended this frame still render their last samples.
    placed->retain_only(live);
    if (frames > 0) {
      placed_buffer_.assign(static_cast<size_t>(frames) * 2, 0.0f);
      placed->render(placed_buffer_.data(), frames);
      for (size_t k = 0; k < buffer_.size(); ++k) buffer_[k] += placed_buffer_[k];
    }
  }

  if (rate > 0 && frames > 0) {
    limit(buffer_.data(), frames, rate);
    output_->write(buffer_.data(), frames);
  }
}

}  // namespace engine
