#include "reporter/winhttp_api.h"

#include "platform/system_library.h"
#include "platform/win_handles.h"

namespace {

INIT_ONCE g_loadOnce = INIT_ONCE_STATIC_INIT;
WinHttpApi g_api;
bool g_loaded = false;

template <typename Fn>
bool Find(HMODULE module, const char* name, Fn& out) {
    out = SystemExport<Fn>(module, name);
    return out != nullptr;
}

BOOL CALLBACK LoadWinHttp(INIT_ONCE*, void*, void**) {
    Module module(LoadSystemLibrary(L"winhttp.dll"));
    if (!module) return TRUE;
    const HMODULE m = module.get();
    WinHttpApi found;
    if (!Find(m, "WinHttpCrackUrl", found.CrackUrl) || !Find(m, "WinHttpOpen", found.Open) ||
        !Find(m, "WinHttpSetTimeouts", found.SetTimeouts) || !Find(m, "WinHttpConnect", found.Connect) ||
        !Find(m, "WinHttpOpenRequest", found.OpenRequest) || !Find(m, "WinHttpSetOption", found.SetOption) ||
        !Find(m, "WinHttpSendRequest", found.SendRequest) ||
        !Find(m, "WinHttpReceiveResponse", found.ReceiveResponse) ||
        !Find(m, "WinHttpQueryHeaders", found.QueryHeaders) || !Find(m, "WinHttpCloseHandle", found.CloseHandle)) {
        return TRUE;  // the module is freed: none of its functions is kept
    }
    g_api = found;
    g_loaded = true;
    // Never freed: WinHTTP's own threads may still be finishing a closed
    // request when a report ends, and unloading their code under them would
    // crash; the process ends soon after anyway.
    module.release();
    return TRUE;
}

}  // namespace

const WinHttpApi* WinHttp() {
    InitOnceExecuteOnce(&g_loadOnce, LoadWinHttp, nullptr, nullptr);
    return g_loaded ? &g_api : nullptr;
}
