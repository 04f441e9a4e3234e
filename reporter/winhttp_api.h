// The WinHTTP functions the reporting tool calls. winhttp is not a KnownDLL:
// imported statically, the loader would take a winhttp.dll lying beside the
// tool in the temporary folder, where the installer starts it elevated. So
// it is loaded at run time from the system folder only.
#pragma once

#include <windows.h>
#include <winhttp.h>

struct WinHttpApi {
    decltype(&WinHttpCrackUrl) CrackUrl;
    decltype(&WinHttpOpen) Open;
    decltype(&WinHttpSetTimeouts) SetTimeouts;
    decltype(&WinHttpConnect) Connect;
    decltype(&WinHttpOpenRequest) OpenRequest;
    decltype(&WinHttpSetOption) SetOption;
    decltype(&WinHttpSendRequest) SendRequest;
    decltype(&WinHttpReceiveResponse) ReceiveResponse;
    decltype(&WinHttpQueryHeaders) QueryHeaders;
    decltype(&WinHttpCloseHandle) CloseHandle;
};

// The functions, loaded on the first call (any thread) and kept for the
// life of the process; null, on this call and every later one, when
// winhttp.dll is missing from the system folder or lacks one of them.
const WinHttpApi* WinHttp();
