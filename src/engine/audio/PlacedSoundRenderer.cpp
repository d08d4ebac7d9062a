/*
 * Renders positioned voices through an OpenAL loopback device, which writes samples into a
 * caller's buffer instead of a sound card, so voices advance only when render() is called. open()
 * builds the device, context and effect objects, or returns null. For each sound, update() creates
 * or adjusts a source and returns its handle, to be passed back next time; stop() and
 * retain_only() end voices. Voices share AL buffers through a use count, and render() drops those
 * whose clip is gone.
 */
#define AL_ALEXT_PROTOTYPES
#include "engine/audio/PlacedSoundRenderer.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx-presets.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Level and treble left by a wall between source and listener (at occlusion 1).
constexpr float kOccludedGain = 0.35f;    // about -9 dB overall
constexpr float kOccludedTreble = 0.12f;  // and a further -18 dB above the filter's corner

// Seconds of disagreement between the renderer's voice and the mixer's before it is re-seeked.
constexpr double kResyncFrames = 256.0;

// An uploaded clip. The weak pointer does not keep the clip alive, but tells whether the address
// it is filed under still belongs to it; users counts the voices playing it.
struct Buffer {
  std::weak_ptr<AudioClip> clip;
  ALuint id = 0;
  int users = 0;
};

}  // namespace

struct PlacedSoundRenderer::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;
  bool efx = false;
  ALuint slot = 0;
  ALuint effect = 0;
  struct Voice {
    ALuint source = 0;
    ALuint filter = 0;
    const AudioClip* clip = nullptr;
    int frames = 0;
  };
  std::unordered_map<ALuint, Voice> voices;
  std::unordered_map<const AudioClip*, Buffer> buffers;

  void current() const { alcMakeContextCurrent(context); }

  ALuint buffer_for(const ClipRef& clip) {
    auto it = buffers.find(clip.get());
    // A matching address is not enough, as a new clip may be allocated where a freed one lay;
    // lock() must give this very clip.
    if (it != buffers.end() && it->second.clip.lock() == clip) {
      ++it->second.users;
      return it->second.id;
    }
    if (it != buffers.end()) {  // a freed clip's address reused: its buffer is unused by now
      if (it->second.users == 0) alDeleteBuffers(1, &it->second.id);
      buffers.erase(it);
    }
    // Placed sound is a point: stereo clips are heard as their mono sum.
    std::vector<float> mono(clip->frames());
    for (size_t f = 0; f < mono.size(); ++f) mono[f] = 0.5f * (clip->sample(f, 0) + clip->sample(f, 1));
    if (clip->channels() == 1) mono.assign(clip->samples().begin(), clip->samples().end());
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, AL_FORMAT_MONO_FLOAT32, mono.data(), static_cast<ALsizei>(mono.size() * sizeof(float)),
                 clip->sample_rate());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &id);
      return 0;
    }
    buffers[clip.get()] = Buffer{clip, id, 1};
    return id;
  }

  void release_buffer(const AudioClip* clip) {
    auto it = buffers.find(clip);
    if (it == buffers.end()) return;
    // An idle buffer whose clip still exists is kept, so the next voice for that clip needs no new
    // upload. purge() collects it once the clip is gone.
    if (--it->second.users <= 0 && it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      buffers.erase(it);
    }
  }

  // Drops buffers of clips that no longer exist and no voice plays.
  void purge() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.users <= 0 && it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.id);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }
};

std::unique_ptr<PlacedSoundRenderer> PlacedSoundRenderer::open(int sample_rate) {
  if (sample_rate < 8000 || sample_rate > 192000) return nullptr;  // outside what the device renders
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    log_warning("Audio: OpenAL has no loopback device; placed sound is mixed flat");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  impl->device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!impl->device || !impl->render) {
    log_warning("Audio: cannot open OpenAL's loopback device; placed sound is mixed flat");
    if (impl->device) alcCloseDevice(impl->device);
    return nullptr;
  }
  // Stereo float output without HRTF or limiter, so peaks may exceed 1, with one auxiliary send
  // per source for the reverb. The zero ends the list.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,            sample_rate,     ALC_HRTF_SOFT,        ALC_FALSE,
                          ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,       ALC_MAX_AUXILIARY_SENDS, 1,
                          0};
  if (!alcIsRenderFormatSupportedSOFT(impl->device, sample_rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) ||
      !(impl->context = alcCreateContext(impl->device, attrs))) {
    log_warning("Audio: OpenAL cannot render " + std::to_string(sample_rate) + " Hz; placed sound is mixed flat");
    alcCloseDevice(impl->device);
    return nullptr;
  }
  impl->current();
  // Lets each source choose its own distance model; otherwise the context's single model would
  // apply to all.
  alEnable(AL_SOURCE_DISTANCE_MODEL);
  // The listener stays at the origin facing -z, because update() receives positions already
  // relative to it.
  alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
  const ALfloat orientation[] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
  alListenerfv(AL_ORIENTATION, orientation);
  impl->efx = alcIsExtensionPresent(impl->device, "ALC_EXT_EFX");
  if (impl->efx) {
    alGenAuxiliaryEffectSlots(1, &impl->slot);
    alGenEffects(1, &impl->effect);
    if (alGetError() != AL_NO_ERROR) impl->efx = false;
  }
  alGetError();
  return std::unique_ptr<PlacedSoundRenderer>(new PlacedSoundRenderer(std::move(impl), sample_rate));
}

PlacedSoundRenderer::PlacedSoundRenderer(std::unique_ptr<Impl> impl, int rate) : impl_(std::move(impl)), rate_(rate) {}

PlacedSoundRenderer::~PlacedSoundRenderer() {
  impl_->current();
  // Sources go first: OpenAL refuses to delete a buffer, or an effect slot, that a source still
  // uses. The context in turn goes before its device.
  for (auto& [id, v] : impl_->voices) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
    if (v.filter) alDeleteFilters(1, &v.filter);
  }
  impl_->voices.clear();
  for (auto& [clip, b] : impl_->buffers) alDeleteBuffers(1, &b.id);
  if (impl_->efx) {
    alAuxiliaryEffectSloti(impl_->slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
    alDeleteEffects(1, &impl_->effect);
    alDeleteAuxiliaryEffectSlots(1, &impl_->slot);
  }
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(impl_->context);
  alcCloseDevice(impl_->device);
}

unsigned PlacedSoundRenderer::update(unsigned handle, const ClipRef& clip, const VoiceState& s) {
  if (!clip || clip->frames() == 0) return 0;
  impl_->current();
  Impl::Voice* v = nullptr;
  bool fresh = false;
  // An unknown or zero handle starts a new voice under a new handle. A known one keeps the buffer
  // it began with, whatever clip is passed.
  if (handle != 0) {
    auto it = impl_->voices.find(handle);
    if (it != impl_->voices.end()) v = &it->second;
  }
  if (!v) {
    Impl::Voice nv;
    alGenSources(1, &nv.source);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALuint buffer = impl_->buffer_for(clip);
    if (buffer == 0) {
      alDeleteSources(1, &nv.source);
      return 0;
    }
    alSourcei(nv.source, AL_BUFFER, static_cast<ALint>(buffer));
    nv.clip = clip.get();
    nv.frames = static_cast<int>(clip->frames());
    if (impl_->efx) {
      alGenFilters(1, &nv.filter);
      alFilteri(nv.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
      if (alGetError() != AL_NO_ERROR) nv.filter = 0;
    }
    v = &impl_->voices.emplace(nv.source, nv).first->second;
    fresh = true;
  }
  const ALuint src = v->source;
  // Listener space (+z ahead) to OpenAL's (-z ahead).
  alSource3f(src, AL_POSITION, s.relative.x, s.relative.y, -s.relative.z);
  alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
  alSourcei(src, AL_DISTANCE_MODEL, s.rolloff == Rolloff::Linear ? AL_LINEAR_DISTANCE_CLAMPED
                                                                 : AL_INVERSE_DISTANCE_CLAMPED);
  // The two floors keep the maximum above the reference distance, as the linear model divides by
  // their difference: with 1 and 11, a source at 6 has gain 0.5.
  const float min_d = std::max(0.01f, s.min_distance);
  alSourcef(src, AL_REFERENCE_DISTANCE, min_d);
  alSourcef(src, AL_MAX_DISTANCE, std::max(min_d + 0.01f, s.max_distance));
  alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
  alSourcef(src, AL_GAIN, std::max(0.0f, s.gain));
  alSourcef(src, AL_MAX_GAIN, 4.0f);
  alSourcef(src, AL_PITCH, std::clamp(s.pitch, 0.001f, 3.0f));
  alSourcei(src, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  if (v->filter) {
    const float occ = std::clamp(s.occlusion, 0.0f, 1.0f);
    // Occlusion blends from 1 to the walled level: 0.5 gives a gain of 0.675 and treble of 0.56.
    alFilterf(v->filter, AL_LOWPASS_GAIN, 1.0f + (kOccludedGain - 1.0f) * occ);
    alFilterf(v->filter, AL_LOWPASS_GAINHF, 1.0f + (kOccludedTreble - 1.0f) * occ);
    // A source takes a copy of the filter's settings when it is attached, so it must be attached
    // again after each change. The send uses it too, which muffles the reverb along with the
    // direct sound.
    alSourcei(src, AL_DIRECT_FILTER, static_cast<ALint>(v->filter));
    alSource3i(src, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(impl_->slot), 0, static_cast<ALint>(v->filter));
  }
  const bool hold = s.held || s.pitch <= 0.0f;
  ALint state = AL_INITIAL;
  alGetSourcei(src, AL_SOURCE_STATE, &state);
  // Wraps a running position into the clip: 100000 in a clip of 48000 frames gives 4000. Empty
  // clips were turned away above, so the divisor is not zero.
  const double want = std::fmod(std::max(0.0, s.position), static_cast<double>(v->frames));
  if (fresh) {
    alSourcei(src, AL_SAMPLE_OFFSET, static_cast<ALint>(want));
  } else if (state == AL_PLAYING || state == AL_PAUSED) {
    ALint at = 0;
    alGetSourcei(src, AL_SAMPLE_OFFSET, &at);
    // Small differences are left alone, since a seek can click; 256 frames are about 5 ms at 48000
    // Hz.
    if (std::abs(static_cast<double>(at) - want) > kResyncFrames) alSourcei(src, AL_SAMPLE_OFFSET, static_cast<ALint>(want));
  }
  if (hold) {
    // A new voice that is held stays in its initial state; it is first played, and seeked, once
    // the hold ends.
    if (state == AL_PLAYING) alSourcePause(src);
  } else if (state != AL_PLAYING && !(state == AL_STOPPED && !fresh)) {
    // A voice that has played to its end is stopped and does not get here, so a one-shot sound is
    // not repeated while its handle is still updated.
    alSourcePlay(src);
    if (fresh || state == AL_INITIAL) alSourcei(src, AL_SAMPLE_OFFSET, static_cast<ALint>(want));
  }
  alGetError();
  return src;
}

void PlacedSoundRenderer::stop(unsigned handle) {
  auto it = impl_->voices.find(handle);
  if (it == impl_->voices.end()) return;
  impl_->current();
  alSourceStop(it->second.source);
  alDeleteSources(1, &it->second.source);
  if (it->second.filter) alDeleteFilters(1, &it->second.filter);
  impl_->release_buffer(it->second.clip);
  impl_->voices.erase(it);
  alGetError();
}

void PlacedSoundRenderer::retain_only(const std::vector<unsigned>& handles) {
  // Collected first, as stop() erases from the map and would break the iteration.
  std::vector<unsigned> gone;
  for (const auto& [id, v] : impl_->voices)
    if (std::find(handles.begin(), handles.end(), id) == handles.end()) gone.push_back(id);
  for (unsigned id : gone) stop(id);
}

// Counts paused voices and ones that have ended, since they stay in the map until stopped.
int PlacedSoundRenderer::voice_count() const { return static_cast<int>(impl_->voices.size()); }

namespace {

void load_preset(ALuint effect, const EFXEAXREVERBPROPERTIES& r) {
  // The type comes first, because setting it resets the effect's parameters. This is the standard
  // reverb, so the preset's EAX-only fields are not used.
  alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
  alEffectf(effect, AL_REVERB_DENSITY, r.flDensity);
  alEffectf(effect, AL_REVERB_DIFFUSION, r.flDiffusion);
  alEffectf(effect, AL_REVERB_GAIN, r.flGain);
  alEffectf(effect, AL_REVERB_GAINHF, r.flGainHF);
  alEffectf(effect, AL_REVERB_DECAY_TIME, r.flDecayTime);
  alEffectf(effect, AL_REVERB_DECAY_HFRATIO, r.flDecayHFRatio);
  alEffectf(effect, AL_REVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
  alEffectf(effect, AL_REVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
  alEffectf(effect, AL_REVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
  alEffectf(effect, AL_REVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
  alEffectf(effect, AL_REVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
  alEffectf(effect, AL_REVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
  alEffecti(effect, AL_REVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
}

}  // namespace

void PlacedSoundRenderer::set_reverb(RoomReverb room) {
  if (room == room_) return;
  room_ = room;
  if (!impl_->efx) return;
  impl_->current();
  switch (room) {
    case RoomReverb::None:
      alAuxiliaryEffectSloti(impl_->slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
      alGetError();
      return;
    case RoomReverb::SmallRoom: load_preset(impl_->effect, EFX_REVERB_PRESET_ROOM); break;
    case RoomReverb::TiledBathroom: load_preset(impl_->effect, EFX_REVERB_PRESET_BATHROOM); break;
    case RoomReverb::Hall: load_preset(impl_->effect, EFX_REVERB_PRESET_HALLWAY); break;
    case RoomReverb::Stairwell: load_preset(impl_->effect, EFX_REVERB_PRESET_STONECORRIDOR); break;
    case RoomReverb::Outside: load_preset(impl_->effect, EFX_REVERB_PRESET_OUTDOORS_BACKYARD); break;
  }
  // The slot copies the effect's parameters at this moment; loading a preset into the effect alone
  // would not be heard.
  alAuxiliaryEffectSloti(impl_->slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(impl_->effect));
  alGetError();
}

void PlacedSoundRenderer::render(float* stereo, int frames) {
  if (frames <= 0) return;
  impl_->current();
  // Writes interleaved pairs, so the buffer must hold 2 * frames floats.
  impl_->render(impl_->device, stereo, frames);
  // Runs after each rendered block, to free buffers whose clip died after the last voice using it
  // had ended.
  impl_->purge();
}

}  // namespace engine
