// libFuzzer's entry into the settingsFileLoad target (fuzz/targets/SettingsFile.h).
#include "fuzz/targets/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::settingsFileLoad(data, size); }
