#include "engine/folder_acl_win.h"

#include <aclapi.h>

#include "engine/folder_acl.h"
#include "platform/win_handles.h"

namespace {

// Whether standard users may write in the folder open as `folder`; true
// also when its permissions cannot be read (it is then reset).
bool StandardUsersMayWrite(HANDLE folder) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(folder, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return true;
    }
    const bool writable =
        GrantsStandardUsersWrite(reinterpret_cast<const uint8_t*>(dacl), dacl != nullptr ? dacl->AclSize : 0);
    LocalFree(descriptor);
    return writable;
}

}  // namespace

DWORD LockDownInstallFolder(const wchar_t* folder) {
    const FileHandle held(CreateFileW(folder, READ_CONTROL | WRITE_DAC | WRITE_OWNER,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!held) return GetLastError();
    if (!StandardUsersMayWrite(held.get())) return ERROR_SUCCESS;
    InstallFolderDescriptor descriptor = InstallFolderDescriptorBytes();
    // The owner and the DACL where the self-relative descriptor has them.
    uint8_t* const bytes = descriptor.bytes;
    const auto at = [&](size_t offsetAt) {
        return bytes + (bytes[offsetAt] | bytes[offsetAt + 1] << 8 | bytes[offsetAt + 2] << 16);
    };
    return SetSecurityInfo(held.get(), SE_FILE_OBJECT,
                           OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                           reinterpret_cast<PSID>(at(4)), nullptr, reinterpret_cast<PACL>(at(16)), nullptr);
}
