// The texts of the options page: its notices, question and folder browser
// title ("\n" starts a new line in the message dialog). The two install
// triggers have texts of their own; the space limit is 22 MB for both.
#pragma once

inline constexpr wchar_t kTextFolderExists[] = L"文件夹已经存在\n是否覆盖原有内容";
inline constexpr wchar_t kTextForbiddenByButton[] =
    L"安装路径存在非法字符串\n路径名称中不能包含以下字符\n/ : * ? \" < > |";
inline constexpr wchar_t kTextForbiddenByEnter[] =
    L"安装路径存在非法字符串\n路径名称中不能包含一下字符\n/ : * ? \" < > |";
inline constexpr wchar_t kTextFolderNotFound[] = L"安装路径不存在\n请重新设置安装路径";
inline constexpr wchar_t kTextSpaceByButton[] = L"磁盘空间不够\n请选择其它安装路径\n确保磁盘有42M的空间";
inline constexpr wchar_t kTextSpaceByEnter[] = L"磁盘空间不够\n请选择其它安装路径\n确保磁盘有22M的空间";
inline constexpr wchar_t kTextChooseFolder[] = L"选择安装目录";
