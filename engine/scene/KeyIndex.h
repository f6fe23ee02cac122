#pragma once
// Objects by a string key (a name, a tag), in the order they joined the key.
//
// Each key heads a chain threaded through a table by object slot, so joining and leaving cost the
// same with ten objects under a key or ten thousand (every untagged object shares one key). The
// order is the order of joining, as the lookups promise: the first active object under a key is
// the oldest one.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class Object;

class KeyIndex {
public:
  void add(Object& o, uint32_t slot, const std::string& key);
  void remove(uint32_t slot);  // whatever key the slot's object joined under
  size_t keyCount() const { return chains_.size(); }  // held keys, emptied ones not yet swept included

  // Calls fn(Object&) in joining order until it returns true; returns that object or null.
  template <class Fn> Object* findFirst(std::string_view key, Fn&& fn) const {
    auto it = chains_.find(key);
    if (it == chains_.end()) return nullptr;
    for (uint32_t s = it->second.head; s != kEnd; s = links_[s].next)
      if (fn(*links_[s].object)) return links_[s].object;
    return nullptr;
  }

private:
  static constexpr uint32_t kEnd = 0xFFFFFFFFu;
  static constexpr size_t kEmptiedKept = 256;  // below this many, emptied keys are never swept
  struct Chain {
    uint32_t head = kEnd;
    uint32_t tail = kEnd;
  };
  struct Link {
    Object* object = nullptr;
    uint32_t prev = kEnd;
    uint32_t next = kEnd;
    Chain* chain = nullptr;  // the map's nodes stay put, and a chain goes only when empty
  };
  // Lookups come with string_views; no string is built to ask.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  void sweepEmpty();

  // A key whose last object leaves stays for a while: a scene load takes every name away and
  // brings most of them straight back. The emptied ones are swept once there are more of them
  // than keys were ever in use at once.
  std::unordered_map<std::string, Chain, Hash, std::equal_to<>> chains_;
  size_t emptyChains_ = 0;
  size_t peakKeys_ = 0;
  std::vector<Link> links_;  // by object slot
};

}  // namespace eng
