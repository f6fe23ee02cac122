#include "game/fx/FruitMove.h"
