/*
 * Finds bones and clips by linear search, where the first match wins, and spells out a bone's path
 * by walking its parents.
 */
#include "figures/FigureDesc.h"

namespace figures {

int Figure::bone_index(const std::string& bone) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == bone) return static_cast<int>(i);
  return -1;
}

const Clip* Figure::clip(const std::string& state) const {
  for (const Clip& c : clips)
    if (c.state == state) return &c;
  return nullptr;
}

std::string Figure::bone_path(int bone) const {
  std::string path;
  // Climbs from the bone to the root, prepending names; an invalid index gives an empty path.
  for (int b = bone; b >= 0 && b < static_cast<int>(bones.size()); b = bones[static_cast<size_t>(b)].parent)
    path = path.empty() ? bones[static_cast<size_t>(b)].name : bones[static_cast<size_t>(b)].name + "/" + path;
  return path;
}

}  // namespace figures
