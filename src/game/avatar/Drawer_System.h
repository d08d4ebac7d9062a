#pragma once
#include "engine/core/Engine.h"

// Marker kept on the house's drawers; no behaviour of its own.
class Drawer_System : public engine::Behaviour {};
