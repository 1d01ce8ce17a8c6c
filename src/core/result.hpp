/*
 * Holds either a T or an E in one variant, index 0 for the value and 1 for the error. A function
 * succeeds by returning a plain T and fails by returning fail(e). The caller tests ok() before it
 * reads value() or error().
 */
#pragma once
// A small value-or-error type: C++20 has no std::expected, and errors in this code base are values.

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace velka {

template <class E>
struct Failure {
    E error;
};

template <class E>
Failure<std::decay_t<E>> fail(E&& error) {
    return {std::forward<E>(error)};
}

template <class T, class E>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    // The constraint lets fail("text") feed a Result whose E is std::string: the literal decays to
    // const char* in Failure, and std::string is constructible from it.
    template <class F, class = std::enable_if_t<std::is_constructible_v<E, F&&>>>
    Result(Failure<F> failure) : state_(std::in_place_index<1>, E(std::move(failure.error))) {}

    bool ok() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    // Reading the wrong alternative trips the assert in debug builds. Without asserts, std::get
    // throws std::bad_variant_access.
    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    E& error() & {
        assert(!ok());
        return std::get<1>(state_);
    }
    const E& error() const& {
        assert(!ok());
        return std::get<1>(state_);
    }
    E&& error() && {
        assert(!ok());
        return std::get<1>(std::move(state_));
    }

  private:
    std::variant<T, E> state_;
};

// Success with nothing to carry.
struct Ok {};

}  // namespace velka
