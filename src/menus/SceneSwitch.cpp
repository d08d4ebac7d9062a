/*
 * Schedules a single Switch from start, with the whole seconds converted to float for the timer.
 */
#include "menus/SceneSwitch.h"

void SceneSwitch::start() { invoke([this] { Switch(); }, static_cast<float>(time), "Switch"); }

void SceneSwitch::Switch() { engine::load_scene(1); }
