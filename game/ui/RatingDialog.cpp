/*
 * Keeps the chosen star count in rating and ends the dialog by one of its operations. The star
 * operations go through choose(), which redraws the row and unlocks the rate button; Rate() and
 * WriteToUs() both finish in rated(), which records the answer, opens a link and closes the
 * dialog.
 */
#include "game/ui/RatingDialog.h"

#include "engine/core/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

std::span<const eng::Operation> RatingDialog::operations() const {
  // Static, because the returned span points into this array after the call has ended.
  static constexpr eng::Operation ops[] = {
      eng::op<&RatingDialog::Star1>("Star1"),         eng::op<&RatingDialog::Star2>("Star2"),
      eng::op<&RatingDialog::Star3>("Star3"),         eng::op<&RatingDialog::Star4>("Star4"),
      eng::op<&RatingDialog::Star5>("Star5"),         eng::op<&RatingDialog::Rate>("Rate"),
      eng::op<&RatingDialog::WriteToUs>("WriteToUs"), eng::op<&RatingDialog::Later>("Later"),
  };
  return ops;
}

// Each showing starts unrated: a choice made and abandoned with "later" is not kept.
void RatingDialog::onEnable() { choose(0); }

void RatingDialog::Star1() { choose(1); }
void RatingDialog::Star2() { choose(2); }
void RatingDialog::Star3() { choose(3); }
void RatingDialog::Star4() { choose(4); }
void RatingDialog::Star5() { choose(5); }

void RatingDialog::choose(int n) {
  rating = n;
  // With n = 3, entries 0 to 2 get starOn and the rest starOff; n = 0 clears the row.
  for (size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->sprite = int(i) < n ? starOn : starOff;
  if (rateButton) rateButton->interactable = n > 0;
}

void RatingDialog::Rate() {
  if (rating == 0) return;
  // With storeFromStars at 4, three stars lead to mailURL and four to storeURL.
  rated(rating >= storeFromStars ? storeURL : mailURL);
}

void RatingDialog::WriteToUs() { rated(mailURL); }

void RatingDialog::Later() { object().setActive(false); }

void RatingDialog::rated(const std::string& url) {
  eng::Engine& e = eng::Engine::get();
  e.settings.setInt("Rated", 1);
  if (url.empty()) {
    e.log.line(object().path() + ": RatingDialog has no link for this choice; set storeURL and mailURL");
  } else {
    e.platform.openURL(url);
  }
  object().setActive(false);
}

}  // namespace game
