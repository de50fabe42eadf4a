#pragma once

namespace vokra {

inline constexpr int MIN_SIZE = 10;
inline constexpr int MAX_SIZE = 40;
inline constexpr int DEFAULT_SIZE = 18;

constexpr int clamp_size(int n) { return n < MIN_SIZE ? MIN_SIZE : n > MAX_SIZE ? MAX_SIZE : n; }

// The size of the controls' fonts for text size n: n × 0.7 rounded half to even, at least 10.
int ui_size(int n);

// A wheel event changes the size by one step, whatever its movement: up for a positive one.
constexpr int wheel_step(int movement) { return movement > 0 ? 1 : -1; }

}  // namespace vokra
