// libFuzzer's entry into the scriptReader target (fuzz/targets/ScriptReader.h).
#include "fuzz/targets/ScriptReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::scriptReader(data, size); }
