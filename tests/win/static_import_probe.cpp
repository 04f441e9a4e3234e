// A program shaped like an installer that imports netapi32 statically: the
// loader resolves the import before main runs, so RestrictDllSearch comes too
// late. The planting tests run it beside a planted netapi32.dll to show that
// planting reaches such a program under Wine's native-first order, and the
// KnownDLLs import check must refuse it.
#include <windows.h>
#include <lm.h>

#include "platform/dll_search.h"

int main() {
    RestrictDllSearch();
    return NetApiBufferFree(nullptr) == NERR_Success ? 0 : 1;
}
