// Any bytes as a WAV file: decoding refuses or gives a well-formed clip of finite samples in -1..1.
#include <cmath>

#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::log_set_console(false);
  engine::ClipRef clip = engine::AudioClip::decode_wav("fuzz", data, size);
  if (!clip) return 0;
  if (clip->channels() != 1 && clip->channels() != 2) fuzz::fail("a clip with an odd channel count");
  if (clip->sample_rate() <= 0) fuzz::fail("a clip without a sample rate");
  if (clip->frames() == 0) fuzz::fail("an empty clip");
  if (clip->samples().size() != clip->frames() * static_cast<size_t>(clip->channels())) fuzz::fail("a ragged clip");
  for (float v : clip->samples())
    if (!std::isfinite(v) || v < -1.0f || v > 1.0f) fuzz::fail("a sample outside -1..1");
  return 0;
}
