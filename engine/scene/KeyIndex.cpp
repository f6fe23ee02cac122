#include "engine/scene/KeyIndex.h"

#include <algorithm>

namespace eng {

void KeyIndex::add(Object& o, uint32_t slot, const std::string& key) {
  if (slot >= links_.size()) links_.resize(slot + 1);
  auto [it, added] = chains_.try_emplace(key);
  Chain& chain = it->second;
  Link& link = links_[slot];
  link = {&o, chain.tail, kEnd, &chain};
  if (chain.tail == kEnd) {
    if (!added) --emptyChains_;  // an emptied key comes back
    peakKeys_ = std::max(peakKeys_, chains_.size() - emptyChains_);
    chain.head = slot;
  } else {
    links_[chain.tail].next = slot;
  }
  chain.tail = slot;
}

void KeyIndex::remove(uint32_t slot) {
  if (slot >= links_.size() || !links_[slot].object) return;
  Link& link = links_[slot];
  Chain& chain = *link.chain;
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
  if (chain.head == kEnd) {
    // Keys that come and go (numbered names) must not pile up: no more emptied than ever in use.
    if (++emptyChains_ > std::max(kEmptiedKept, peakKeys_)) sweepEmpty();
  }
}

void KeyIndex::sweepEmpty() {
  std::erase_if(chains_, [](const auto& entry) { return entry.second.head == kEnd; });
  emptyChains_ = 0;
}

}  // namespace eng
