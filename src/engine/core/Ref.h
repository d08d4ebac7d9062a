#pragma once
#include <memory>
#include <type_traits>

namespace engine {

// Base of everything a Ref can point at (game objects and components). Its life token expires
// when the object is really deleted, which is how every Ref learns that its target is gone.
class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<char>& life_token() const { return life_; }

 private:
  std::shared_ptr<char> life_;
};

// Checked weak handle. Reads as empty once the target is destroyed; never dangles.
// Cheap to copy; test with `if (ref)` or `ref.get() != nullptr` before each use.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  Ref(T& target) { reset(&target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return get() == nullptr; }
  void reset(T* target = nullptr) {
    ptr_ = target;
    if (target) {
      life_ = static_cast<const Object*>(target)->life_token();
    } else {
      life_.reset();
    }
  }
  // Same target (two empty handles are equal).
  template <class U>
  bool operator==(const Ref<U>& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

// Dynamic cast between handles; empty if the target is not a U.
template <class U, class T>
Ref<U> ref_cast(const Ref<T>& r) {
  return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace engine
