#pragma once
// Our own rating dialog. The player picks one to five stars and then rates the game on its store
// page or writes to us; either counts as having rated ("Rated" = 1), so the prompt never comes
// back, while "later" only closes it. A low rating is sent to our mailbox rather than the store
// page, where we can answer it. Where the links lead is scene data; they open in the system's own
// handler, never through a shell.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Image;
class Button;
}  // namespace eng

namespace game {

class RatingDialog : public eng::ComponentOf<RatingDialog> {
public:
  // --- scene data ---
  std::string storeURL;                     // the game's store page
  std::string mailURL;                      // a mail draft to us, with its subject
  int storeFromStars = 4;                   // fewer stars write to us instead
  std::vector<eng::Ref<eng::Image>> stars;  // left to right
  std::string starOn = "star", starOff = "star_empty";
  eng::Ref<eng::Button> rateButton;  // usable once a star is chosen

  // --- run-time state ---
  int rating = 0;  // 0 while no star is chosen

  // --- lifecycle ---
  void onEnable() override;

  // --- operations ---
  void Star1();
  void Star2();
  void Star3();
  void Star4();
  void Star5();
  void Rate();
  void WriteToUs();
  void Later();

  std::span<const eng::Operation> operations() const override;

private:
  void choose(int n);
  void rated(const std::string& url);
};

}  // namespace game
