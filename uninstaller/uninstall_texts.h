// The uninstaller's texts, in the product's language.
#pragma once

inline constexpr wchar_t kUninstallTitle[] = L"\u5378\u8f7d";  // 卸载
// "确定要卸载" <display name> "及其所有组件吗？"
inline constexpr wchar_t kConfirmBefore[] = L"\u786e\u5b9a\u8981\u5378\u8f7d ";
inline constexpr wchar_t kConfirmAfter[] = L" \u53ca\u5176\u6240\u6709\u7ec4\u4ef6\u5417\uff1f";
// "找不到卸载记录 uninstall.dat，无法卸载。"
inline constexpr wchar_t kRecordMissing[] =
    L"\u627e\u4e0d\u5230\u5378\u8f7d\u8bb0\u5f55 uninstall.dat\uff0c\u65e0\u6cd5\u5378\u8f7d\u3002";
// "卸载记录 uninstall.dat 已损坏或含有不安全的名称，无法卸载。"
inline constexpr wchar_t kRecordRefused[] =
    L"\u5378\u8f7d\u8bb0\u5f55 uninstall.dat \u5df2\u635f\u574f\u6216\u542b\u6709\u4e0d\u5b89\u5168\u7684"
    L"\u540d\u79f0\uff0c\u65e0\u6cd5\u5378\u8f7d\u3002";
// "安装文件夹是链接，无法卸载。"
inline constexpr wchar_t kFolderRefused[] =
    L"\u5b89\u88c5\u6587\u4ef6\u5939\u662f\u94fe\u63a5\uff0c\u65e0\u6cd5\u5378\u8f7d\u3002";
