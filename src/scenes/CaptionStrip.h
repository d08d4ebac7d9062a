#pragma once
#include "engine/core/Engine.h"

class Captions;

namespace scenes {

// The captions' strip: up to three short lines low on `canvas`, above the controls, shown while
// `captions` has lines. Add it late so that it is drawn above the panels; it takes no pointer.
void add_caption_strip(engine::GameObject& canvas, Captions& captions);

}  // namespace scenes
