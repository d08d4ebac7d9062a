// Any bytes as a replay file, and as one frame's input state: the reader either refuses them
// with a message or gives a replay that encodes and reads back unchanged, and never reads out of
// bounds or takes more memory than the file's size warrants.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kBuild = "fuzz-build";
  std::string error;
  auto replay = engine::decode_replay(bytes, kBuild, &error);
  if (!replay) {
    if (error.empty()) fuzz::fail("a refused file gives no reason");
  } else {
    const std::string again = engine::encode_replay(*replay);
    std::string error2;
    auto back = engine::decode_replay(again, kBuild, &error2);
    if (!back) fuzz::fail("a replay that was read does not read back once written");
    if (engine::encode_replay(*back) != again) fuzz::fail("a replay changes when written and read again");
    if (back->frames.size() != replay->frames.size()) fuzz::fail("frames lost in a round trip");
  }
  engine::Input::valid_state(bytes);
  return 0;
}
