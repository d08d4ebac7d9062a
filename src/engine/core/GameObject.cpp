/*
 * Keeps a scene object's state in step with its world, which is told of renames, retags and new
 * components. Effective activity combines the object's own flag with its parent's state, and
 * refresh_active pushes changes down the tree, queueing wakes or shutting components down.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::set_name(std::string name) {
  if (name == name_) return;
  // The name is replaced before the world hears of it, so the old one is passed along.
  std::string old = std::exchange(name_, std::move(name));
  world_.rename_object(*this, old);
}

void GameObject::set_tag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::exchange(tag_, std::move(tag));
  world_.retag_object(*this, old);
}

void GameObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  GameObject* p = transform_.parent_;
  // A root counts as having an active parent. Under an inactive parent the effective state stays
  // false, so refresh_active returns early.
  refresh_active(p ? p->active_in_hierarchy_ : true);
}

void GameObject::dont_destroy_on_load() {
  if (transform_.parent_) {
    log_warning("dont_destroy_on_load only works for root objects: " + name_);
    return;
  }
  keep_on_load_ = true;
}

void GameObject::attach(std::unique_ptr<Component> component, uint32_t hooks) {
  Component& c = *component;
  c.object_ = this;
  c.hooks_ = hooks;
  hook_mask_ |= hooks;
  components_.push_back(std::move(component));
  world_.register_component(c);
  if (active_in_hierarchy_) world_.queue_wake(c);
}

void GameObject::refresh_active(bool parent_active) {
  bool now = active_self_ && parent_active;
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  // Components first, then children; a hook may change the hierarchy, so walk snapshots.
  if (now) {
    for (size_t i = 0; i < components_.size(); ++i) world_.queue_wake(*components_[i]);
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (c.live_) c.set_live(false);
      world_.routines().stop_owner(c);
    }
  }
  std::vector<GameObject*> kids = transform_.children_;
  // Passes the field, not the local value, because a hook run above may have switched this object
  // again.
  for (GameObject* k : kids) k->refresh_active(active_in_hierarchy_);
}

}  // namespace engine
