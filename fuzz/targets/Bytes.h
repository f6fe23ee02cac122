#pragma once
// The fuzzers' reader of their input: numbers, choices and strings taken from the front of the
// bytes, with zeros once they run out, so every input, however short, means something whole.
//
// The targets in this folder are header-only so that the ordinary test build can replay an input
// (a crash the fuzzer found, or its seed corpus) through the very code the fuzzer ran.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace fuzz {

class Bytes {
public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }
  size_t left() const { return size_ - pos_; }

  uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
  template <class T>
  T number() {
    T v{};
    uint8_t raw[sizeof(T)] = {};
    const size_t n = std::min(sizeof(T), left());
    if (n) std::memcpy(raw, data_ + pos_, n);
    pos_ += n;
    std::memcpy(&v, raw, sizeof(T));
    return v;
  }
  // 0 .. count-1
  size_t choice(size_t count) { return count ? byte() % count : 0; }
  // A float 0..1 from two bytes.
  float unit() { return float(number<uint16_t>()) / 65535.f; }
  // Up to `max` bytes, as many as the next byte says (or the next two, when `max` is large).
  std::string text(size_t max) {
    size_t n = max > 255 ? number<uint16_t>() : byte();
    n = std::min({n, max, left()});
    std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return out;
  }
  std::string_view rest() {
    std::string_view out(reinterpret_cast<const char*>(data_ + pos_), left());
    pos_ = size_;
    return out;
  }

private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// What a fuzzer stops on besides a sanitizer's report: a broken promise of the code under test.
[[noreturn]] inline void broken(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}
inline void require(bool ok, const std::string& what) {
  if (!ok) broken(what);
}

}  // namespace fuzz
