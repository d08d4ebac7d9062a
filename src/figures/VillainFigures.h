#pragma once
// The five villains of the house as figures, by character index: 0 Orvella, 1 Thadrek, 2 the
// nun, 3 the zombie, 4 the clown. Each description holds the skeleton, the parts and the clips
// of the idle, walk, run, attack, laugh and knock-out fall; the house's villain, its ragdoll's
// look and the character screen's portrait are all made from it.
#include "figures/FigureDesc.h"

namespace figures {

inline constexpr int kVillainFigureCount = 5;
// The villain collider every figure must stand inside (the figure's rest pose).
inline constexpr float kVillainColliderHeight = 1.8f;
inline constexpr float kVillainColliderRadius = 0.3f;

// Character 0..4's figure; another index gives character 0's.
const Figure& villain_figure(int character);

}  // namespace figures
