#pragma once
// The customers' reaction to a knife that was hurt: the customer manager implements this
// alongside eng::ComponentOf, so the knife can sour the customers without knowing them.
namespace game {

class CustomerMood {
public:
  virtual ~CustomerMood() = default;
  virtual void angryForSomeTime() = 0;
};

}  // namespace game
