/*
 * Calls WriteFile repeatedly, advancing past each partial write, until every byte is stored or an
 * error code ends it.
 */
#include "platform/write_whole.h"

DWORD WriteWhole(HANDLE file, const void* bytes, DWORD size) {
    const BYTE* at = static_cast<const BYTE*>(bytes);
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(file, at, size, &written, nullptr)) return GetLastError();
        if (written == 0) return ERROR_HANDLE_DISK_FULL;
        at += written;
        size -= written;
    }
    return ERROR_SUCCESS;
}
