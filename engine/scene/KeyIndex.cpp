#include "engine/scene/KeyIndex.h"

namespace eng {

void KeyIndex::add(Object& o, uint32_t slot, const std::string& key) {
  if (slot >= links_.size()) links_.resize(slot + 1);
  Chain& chain = chains_[key];
  Link& link = links_[slot];
  link = {&o, chain.tail, kEnd};
  if (chain.tail == kEnd) {
    chain.head = slot;
  } else {
    links_[chain.tail].next = slot;
  }
  chain.tail = slot;
}

void KeyIndex::remove(uint32_t slot, const std::string& key) {
  auto it = chains_.find(key);
  if (it == chains_.end() || slot >= links_.size() || !links_[slot].object) return;
  Chain& chain = it->second;
  Link& link = links_[slot];
  if (link.prev == kEnd) {
    chain.head = link.next;
  } else {
    links_[link.prev].next = link.next;
  }
  if (link.next == kEnd) {
    chain.tail = link.prev;
  } else {
    links_[link.next].prev = link.prev;
  }
  link = {};
  // Keys that come and go (numbered names) must not pile up.
  if (chain.head == kEnd) chains_.erase(it);
}

}  // namespace eng
