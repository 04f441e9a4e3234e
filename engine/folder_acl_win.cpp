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
    // A copy: SetSecurityInfo takes the owner and the DACL as writable.
    InstallFolderDescriptor descriptor = InstallFolderDescriptorBytes();
    return SetSecurityInfo(held.get(), SE_FILE_OBJECT,
                           OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                           descriptor.bytes + kInstallFolderOwnerAt, nullptr,
                           reinterpret_cast<PACL>(descriptor.bytes + kInstallFolderDaclAt), nullptr);
}
