// libFuzzer's entry into the commandLine target (fuzz/targets/CommandLineArgs.h).
#include "fuzz/targets/CommandLineArgs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::commandLine(data, size); }
