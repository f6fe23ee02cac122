#pragma once
// What the knife asks of a fruit it slices: the fruit object's cut-halves component implements
// this (alongside eng::ComponentOf) and starts its split, enabling itself and raising its
// StartupdateNow and done flags. The knife needs nothing else of the fruit's code.
namespace game {

class CutTarget {
public:
  virtual ~CutTarget() = default;
  virtual void knifeCut() = 0;
};

}  // namespace game
