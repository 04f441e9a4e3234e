#include "uninstaller/remove_shortcuts.h"

#include <windows.h>
#include <shlobj.h>

#include "engine/file_ops.h"
#include "engine/install_manifest.h"
#include "engine/product_names.h"
#include "engine/shell_folders.h"
#include "engine/shell_verbs.h"
#include "platform/join_path.h"

namespace {

// folder "\" name; empty when the folder is unknown or the path does not fit.
WidePath InFolder(const WidePath& folder, const wchar_t* name) {
    WidePath path;
    if (!folder.empty()) JoinPath(folder.c_str(), name, path);
    return path;
}

// A real folder, not a junction or symbolic link in its place (whose target
// could be anything).
bool IsPlainFolder(const WidePath& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

void DeleteLink(const WidePath& link) {
    if (!link.empty()) DeleteAsItself(link.c_str());
}

}  // namespace

void RemoveShortcuts(const ProductNames& names) {
    const WidePath menu = InFolder(SpecialFolderPath(CSIDL_COMMON_PROGRAMS), names.displayName);
    if (!menu.empty() && IsPlainFolder(menu)) {
        DeleteLink(InFolder(menu, names.linkName));
        if (Product.RepairLinkName[0] != 0) DeleteLink(InFolder(menu, Product.RepairLinkName));
        BoundedString<wchar_t, kRecordNameBytes + 16> uninstallLink;
        if (uninstallLink.assign(kUninstallLinkPrefix) && uninstallLink.append(names.displayName) &&
            uninstallLink.append(L".lnk")) {
            DeleteLink(InFolder(menu, uninstallLink.c_str()));
        }
        RemoveDirectoryW(menu.c_str());
    }

    const WidePath quickLaunch = SpecialFolderPath(CSIDL_APPDATA);
    const WidePath pinned = InFolder(InFolder(quickLaunch, kPinnedFolder), names.linkName);
    if (!pinned.empty() && PathExists(pinned.c_str())) {
        // Where the shell supports the verb, the taskbar lets go of the
        // program before its link goes; never through the user's classes.
        RunShellVerb("taskbarunpin", pinned.c_str());
        DeleteLink(pinned);
    }
    DeleteLink(InFolder(quickLaunch, names.linkName));
    DeleteLink(InFolder(SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY), names.linkName));
}
