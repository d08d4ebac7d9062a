/*
 * Keeps the fill fraction within 0..1, with infinities read as 0 too.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

void Image::set_fill_amount(float amount) { fill_amount_ = std::isfinite(amount) ? clamp01(amount) : 0.0f; }

}  // namespace engine
