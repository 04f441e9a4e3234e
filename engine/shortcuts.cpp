#include "engine/shortcuts.h"

#include <windows.h>
#include <lm.h>
#include <shlobj.h>

#include "engine/file_ops.h"
#include "engine/install_manifest.h"
#include "engine/product_names.h"
#include "engine/shell_folders.h"
#include "engine/shell_verbs.h"
#include "platform/codepage.h"
#include "platform/com_ptr.h"
#include "platform/join_path.h"
#include "platform/system_library.h"
#include "platform/win_handles.h"

namespace {

struct Names {
    wchar_t dir[kPathUnits];       // D: the install folder, "\" form
    wchar_t shortcut[kPathUnits];  // S
    WidePath product;              // D\Product.Program
};

bool LoadNames(const char* installDir, Names& names) {
    return From936ToWide(installDir, names.dir, kPathUnits) &&
           From936ToWide(Manifest.ShortcutName, names.shortcut, kPathUnits) &&
           JoinPath(names.dir, Product.Program, names.product);
}

// The Windows major version from the workstation service; 0 when it cannot
// tell (netapi32 missing from the system folder included). netapi32 is not a
// KnownDLL, so it is loaded here from the system folder rather than imported.
DWORD WindowsMajorVersion() {
    const Module netapi(LoadSystemLibrary(L"netapi32.dll"));
    if (!netapi) return 0;
    const auto getInfo = SystemExport<decltype(&NetWkstaGetInfo)>(netapi.get(), "NetWkstaGetInfo");
    const auto freeBuffer = SystemExport<decltype(&NetApiBufferFree)>(netapi.get(), "NetApiBufferFree");
    if (getInfo == nullptr || freeBuffer == nullptr) return 0;

    BYTE* buffer = nullptr;
    DWORD major = 0;
    if (getInfo(nullptr, 100, &buffer) == NERR_Success && buffer != nullptr) {
        major = reinterpret_cast<WKSTA_INFO_100*>(buffer)->wki100_ver_major;
    }
    if (buffer != nullptr) freeBuffer(buffer);
    return major;
}

// A link in a folder the shell normally keeps (Quick Launch, the pinned
// folder): the folder is made when this profile has none yet.
void CreateLinkInShellFolder(const wchar_t* target, const wchar_t* linkPath, const wchar_t* arguments) {
    CreateParentDirectories(linkPath);
    CreateShellLink(target, linkPath, arguments);
}

// The shell link object and its file interface; false when either cannot be had.
bool NewShellLink(ComPtr<IShellLinkW>& link, ComPtr<IPersistFile>& file) {
    return SUCCEEDED(
               CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.receive())) &&
           SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.receive()));
}

}  // namespace

bool CreateShellLink(const wchar_t* target, const wchar_t* linkPath, const wchar_t* arguments) {
    WidePath workingFolder;
    if (!workingFolder.assign(target)) return false;
    size_t cut = workingFolder.size();
    while (cut > 0 && workingFolder[cut - 1] != L'\\') --cut;
    workingFolder.truncate(cut > 0 ? cut - 1 : 0);

    ComScope com;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    if (!NewShellLink(link, file)) return false;
    link->SetPath(target);
    if (arguments != nullptr) link->SetArguments(arguments);
    link->SetWorkingDirectory(workingFolder.c_str());
    link->SetShowCmd(SW_SHOWNORMAL);
    return SUCCEEDED(file->Save(linkPath, TRUE));
}

bool ReadShellLinkTarget(const wchar_t* linkPath, wchar_t (&target)[kPathUnits]) {
    ComScope com;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    // GetPath answers S_FALSE, with an empty path, for a link to a shell item
    // that is no file, and cuts a longer path to the buffer: a path that
    // reaches the buffer's last two units may be cut, naming another file,
    // and is refused.
    target[kPathUnits - 2] = 0;
    return NewShellLink(link, file) && SUCCEEDED(file->Load(linkPath, STGM_READ)) &&
           link->GetPath(target, kPathUnits, nullptr, 0) == S_OK && target[kPathUnits - 2] == 0;
}

void CreateStartMenuShortcuts(const FinalInstallDir& installDir) {
    Names names;
    wchar_t displayName[kPathUnits], uninstaller[kPathUnits];
    if (!LoadNames(installDir.text, names) || !From936ToWide(Manifest.ProductDisplayName, displayName, kPathUnits) ||
        !From936ToWide(Manifest.UninstallerCommand, uninstaller, kPathUnits)) {
        return;
    }
    const WidePath programs = SpecialFolderPath(CSIDL_COMMON_PROGRAMS);
    WidePath folder;
    if (programs.empty() || !JoinPath(programs.c_str(), displayName, folder)) {
        return;
    }
    CreateDirectoryW(folder.c_str(), nullptr);

    WidePath link, target;
    if (JoinPath(folder.c_str(), names.shortcut, link) && link.append(L".lnk")) {
        CreateShellLink(names.product.c_str(), link.c_str(), L"-e=4");
    }
    if (Product.RepairLinkName[0] != 0 && JoinPath(folder.c_str(), Product.RepairLinkName, link) &&
        JoinPath(names.dir, Product.RepairProgram, target)) {
        CreateShellLink(target.c_str(), link.c_str(), nullptr);
    }
    if (JoinPath(folder.c_str(), kUninstallLinkPrefix, link) && link.append(displayName) && link.append(L".lnk") &&
        JoinPath(names.dir, uninstaller, target)) {
        CreateShellLink(target.c_str(), link.c_str(), nullptr);
    }
}

void CreateDesktopAndTaskbarShortcuts(const FinalInstallDir& installDir) {
    Names names;
    if (!LoadNames(installDir.text, names)) return;

    const WidePath quickLaunch = SpecialFolderPath(CSIDL_APPDATA);
    WidePath quickLink, pinnedFolder, pinnedLink;
    if (!quickLaunch.empty() && JoinPath(quickLaunch.c_str(), names.shortcut, quickLink) && quickLink.append(L".lnk") &&
        JoinPath(quickLaunch.c_str(), kPinnedFolder, pinnedFolder) &&
        JoinPath(pinnedFolder.c_str(), names.shortcut, pinnedLink) && pinnedLink.append(L".lnk")) {
        if (PathExists(quickLink.c_str())) {
            RunShellVerb("taskbarunpin", quickLink.c_str());
            DeleteFileW(quickLink.c_str());
            if (PathExists(pinnedLink.c_str())) {
                RunShellVerb("taskbarunpin", pinnedLink.c_str());
                DeleteFileW(pinnedLink.c_str());
            }
        }
        CreateLinkInShellFolder(names.product.c_str(), quickLink.c_str(), L"-e=5");
        // Windows 10 and later have no pin verb for programs.
        const DWORD major = WindowsMajorVersion();
        if (major < 10) RunShellVerb("taskbarpin", quickLink.c_str());
        DeleteFileW(pinnedLink.c_str());
        CreateLinkInShellFolder(names.product.c_str(), pinnedLink.c_str(), L"-e=5");
    }

    const WidePath desktop = SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY);
    WidePath desktopLink;
    if (!desktop.empty() && JoinPath(desktop.c_str(), names.shortcut, desktopLink) && desktopLink.append(L".lnk")) {
        DeleteFileW(desktopLink.c_str());
        CreateShellLink(names.product.c_str(), desktopLink.c_str(), L"-e=1");
    }
}
