// Locking an install folder down to the permissions of engine/folder_acl.h,
// on the running system.
#pragma once

#include <windows.h>

// Gives `folder` (absolute, UTF-16) owner Administrators and the protected
// Program Files-like DACL when its current DACL lets standard users write in
// it (a folder made under "C:\" or on a data drive inherits that); a folder
// that lets them only read is left as it is. What the folder already holds
// loses the ACEs it inherited from above and inherits the new ones; an ACE
// set on a file or folder itself stays. Answers the error of reading or
// setting the permissions, ERROR_SUCCESS when the folder is locked down.
DWORD LockDownInstallFolder(const wchar_t* folder);
