#pragma once
// Which of a component class's per-frame and physics hooks are its own, worked out from the class
// when the component is added, so that the frame and the physics events skip components that
// would only run an empty default.
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;
class Collider;
struct Collision;
class StateHasher;

enum ComponentHook : uint32_t {
  kHookFixedUpdate = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookGui = 1u << 3,
  kHookTriggerEnter = 1u << 4,
  kHookTriggerStay = 1u << 5,
  kHookTriggerExit = 1u << 6,
  kHookCollisionEnter = 1u << 7,
  kHookHashState = 1u << 8,  // contributes to the world's state hash
  kAllHooks = 0x1FFu,
};

namespace hooks_detail {

// A hook counts as the class's own when any class between it and Component declares a member of
// that name: `&T::hook` then names that class's member rather than Component's. A name that
// cannot be taken from here (private, overloaded) counts as declared: a spare call is harmless,
// a missed one is not.
#define HE_COMPONENT_HOOK_TEST(name, member, signature)                                      \
  template <class T>                                                                          \
  constexpr bool name() {                                                                     \
    if constexpr (requires { &T::member; })                                                   \
      return !std::is_same_v<decltype(&T::member), signature>;                                \
    else                                                                                      \
      return true;                                                                            \
  }
HE_COMPONENT_HOOK_TEST(has_fixed_update, fixed_update, void (Component::*)())
HE_COMPONENT_HOOK_TEST(has_update, update, void (Component::*)())
HE_COMPONENT_HOOK_TEST(has_late_update, late_update, void (Component::*)())
HE_COMPONENT_HOOK_TEST(has_gui, on_gui, void (Component::*)())
HE_COMPONENT_HOOK_TEST(has_trigger_enter, on_trigger_enter, void (Component::*)(Collider&))
HE_COMPONENT_HOOK_TEST(has_trigger_stay, on_trigger_stay, void (Component::*)(Collider&))
HE_COMPONENT_HOOK_TEST(has_trigger_exit, on_trigger_exit, void (Component::*)(Collider&))
HE_COMPONENT_HOOK_TEST(has_collision_enter, on_collision_enter, void (Component::*)(Collision&))
HE_COMPONENT_HOOK_TEST(has_hash_state, hash_state, void (Component::*)(StateHasher&) const)
#undef HE_COMPONENT_HOOK_TEST

}  // namespace hooks_detail

// The ComponentHook bits of the hooks that T (a Component) implements.
template <class T>
constexpr uint32_t component_hooks() {
  using namespace hooks_detail;
  return (has_fixed_update<T>() ? kHookFixedUpdate : 0u) | (has_update<T>() ? kHookUpdate : 0u) |
         (has_late_update<T>() ? kHookLateUpdate : 0u) | (has_gui<T>() ? kHookGui : 0u) |
         (has_trigger_enter<T>() ? kHookTriggerEnter : 0u) | (has_trigger_stay<T>() ? kHookTriggerStay : 0u) |
         (has_trigger_exit<T>() ? kHookTriggerExit : 0u) |
         (has_collision_enter<T>() ? kHookCollisionEnter : 0u) | (has_hash_state<T>() ? kHookHashState : 0u);
}

}  // namespace engine
