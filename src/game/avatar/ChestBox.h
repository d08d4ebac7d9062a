#pragma once
#include "engine/core/Engine.h"

// Marker kept on the house's chests; no behaviour of its own.
class ChestBox : public engine::Behaviour {};
