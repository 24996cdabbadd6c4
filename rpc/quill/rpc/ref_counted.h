#pragma once

#include <atomic>
#include <cstdint>

namespace quill {

// An object that boost::intrusive_ptr can hold. References may be taken and dropped on any thread.
class IRefCountable {
 public:
  virtual ~IRefCountable() = default;
  virtual void AddRef() const = 0;
  virtual void Release() const = 0;
};

inline void intrusive_ptr_add_ref(const IRefCountable* p) { p->AddRef(); }
inline void intrusive_ptr_release(const IRefCountable* p) { p->Release(); }

// Gives D, which implements the interface B, its count. The count starts at 0.
template <class D, class B>
class RefCounted : public B {
 public:
  void AddRef() const override { intrusive_ptr_add_ref(this); }
  void Release() const override { intrusive_ptr_release(this); }

  // Chosen over the pair above wherever the type is known, which saves the virtual call.
  friend void intrusive_ptr_add_ref(const RefCounted* p) {
    p->refCount.fetch_add(1, std::memory_order_relaxed);
  }
  friend void intrusive_ptr_release(const RefCounted* p) {
    if (p->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete static_cast<const D*>(p);
  }

 private:
  mutable std::atomic<std::int32_t> refCount{0};
};

}  // namespace quill
