#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentHooks.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class World;

// Layers that the engine itself gives meaning to. Layers are 0..31.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;

// A scene object: name, tag, layer, active flag, a transform with parent and children, and
// components. Created and owned by the World; refer to it across frames through Ref<GameObject>.
class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void set_name(std::string name);
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag);
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  // Activating wakes (awake, on_enable) every component that becomes active in the hierarchy;
  // deactivating calls on_disable and stops their routines.
  void set_active(bool active);

  // Adds a component. Outside a build scope it wakes at once if the object is active.
  template <class T, class... Args>
  T& add_component(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c), component_hooks<T>());
    return ref;
  }
  template <class T>
  T* get_component() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Searches this object and then its descendants, depth first. Inactive children are skipped
  // unless include_inactive.
  template <class T>
  T* get_component_in_children(bool include_inactive = false) {
    if (auto* t = get_component<T>()) return t;
    for (int i = 0; i < transform_.child_count(); ++i) {
      GameObject& child = transform_.child(i).game_object();
      if (!include_inactive && !child.active_self()) continue;
      if (auto* t = child.get_component_in_children<T>(include_inactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) {
    std::vector<T*> out;
    collect_in_children<T>(out, include_inactive);
    return out;
  }
  template <class T>
  T* get_component_in_parent() {
    for (GameObject* o = this; o; o = o->transform_.parent_) {
      if (auto* t = o->get_component<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // ComponentHook bits of every hook some component here implements (those being destroyed
  // included until the end of the frame).
  uint32_t hook_mask() const { return hook_mask_; }

  // Keeps this (root) object alive across scene loads.
  void dont_destroy_on_load();
  bool survives_scene_load() const { return keep_on_load_; }
  bool pending_destroy() const { return pending_destroy_; }

 private:
  friend class World;
  friend class Transform;
  template <class T>
  void collect_in_children(std::vector<T*>& out, bool include_inactive) {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (int i = 0; i < transform_.child_count(); ++i) {
      GameObject& child = transform_.child(i).game_object();
      if (!include_inactive && !child.active_self()) continue;
      child.collect_in_children<T>(out, include_inactive);
    }
  }
  void attach(std::unique_ptr<Component> component, uint32_t hooks);
  // Recomputes active_in_hierarchy for this subtree and raises the hooks of what changed.
  void refresh_active(bool parent_active);

  World& world_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = kDefaultLayer;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;  // becomes true when the world first activates it
  bool keep_on_load_ = false;
  bool pending_destroy_ = false;
  uint32_t hook_mask_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
