#pragma once
// How many bytes of decoded icon pixels one page may hold. Each icon takes its share before it
// is decoded; one that does not fit is left out and counted.
#include <cstddef>

namespace promo {

class PixelBudget {
 public:
  explicit PixelBudget(size_t bytes) : left_(bytes) {}

  // Takes `bytes` when they fit; otherwise counts one icon left out and takes nothing.
  bool take(size_t bytes) {
    if (bytes > left_) {
      ++left_out_;
      return false;
    }
    left_ -= bytes;
    return true;
  }
  size_t left() const { return left_; }
  int left_out() const { return left_out_; }

 private:
  size_t left_;
  int left_out_ = 0;
};

}  // namespace promo
