#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

// "No callback after its owner is gone": an owner holds a Lifetime and wraps the callbacks
// it hands out with `guard`. A guarded callback does nothing (and returns a default value)
// once the Lifetime is destroyed or `end` is called. `end` also starts a new lifetime, so an
// owner that lives on (a page machine between pages) can cut off what its last stage asked
// for and hand out fresh callbacks.
class Lifetime {
 public:
  // A weak view of one lifetime: tells whether it still runs.
  class Watch {
   public:
    Watch() = default;
    bool alive() const { return !token_.expired(); }

   private:
    friend class Lifetime;
    explicit Watch(std::weak_ptr<const char> token) : token_(std::move(token)) {}
    std::weak_ptr<const char> token_;
  };

  Lifetime() = default;
  // Each owner has its own lifetime: a copy or a move does not share it.
  Lifetime(const Lifetime&) : Lifetime() {}
  Lifetime& operator=(const Lifetime&) { return *this; }

  Watch watch() const { return Watch(token_); }

  // Ends the current lifetime: every callback guarded so far goes quiet.
  void end() { token_ = std::make_shared<const char>(); }

  template <typename F>
  auto guard(F callback) const {
    return [watch = watch(), callback = std::move(callback)](auto&&... args) mutable {
      using Result = std::invoke_result_t<F&, decltype(args)...>;
      if (!watch.alive()) {
        if constexpr (std::is_void_v<Result>) {
          return;
        } else {
          return Result{};
        }
      }
      return callback(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<const char> token_ = std::make_shared<const char>();
};

}  // namespace platform
