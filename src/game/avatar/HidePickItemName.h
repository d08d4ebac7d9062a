#pragma once
#include "engine/core/Engine.h"

// Marker kept on the item-name objects of the pick-up prompt; no behaviour of its own.
class HidePickItemName : public engine::Behaviour {};
