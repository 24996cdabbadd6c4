#pragma once

#include <cstddef>

namespace quill {

// Elements that someone else owns. A payload's view is valid only during the callback that gets it.
template <class T>
struct array_view {
  const T* data = nullptr;
  std::size_t size = 0;
};

}  // namespace quill
