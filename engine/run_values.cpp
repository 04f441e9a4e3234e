#include "engine/run_values.h"

std::atomic<bool> InstallDone{false};
