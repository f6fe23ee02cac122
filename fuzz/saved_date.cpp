// libFuzzer's entry into the savedDateText target (fuzz/targets/SavedDate.h).
#include "fuzz/targets/SavedDate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::savedDateText(data, size); }
