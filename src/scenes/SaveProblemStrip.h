#pragma once
#include "engine/core/Engine.h"

namespace scenes {

// A thin strip along the top of `canvas` that shows why progress cannot be saved, while it
// cannot (a SaveProblemNotice drives it). Add it last, so that it is drawn above every panel;
// it takes no pointer, so the panels under it keep their input.
void add_save_problem_notice(engine::GameObject& canvas);

}  // namespace scenes
