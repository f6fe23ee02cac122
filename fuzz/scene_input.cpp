// libFuzzer's entry into the sceneInput target (fuzz/targets/SceneInput.h).
#include "fuzz/targets/SceneInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::sceneInput(data, size); }
