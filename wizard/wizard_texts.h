// The texts the wizard shows in its notices and questions ("\n" starts a new
// line in the message dialog). The two that name the product come from its
// manifest (ProductIdentity::TextAlreadyRunning, TextCloseRunning).
#pragma once

inline constexpr wchar_t kTextAgreementNotGiven[] = L"您未选择同意许可协议\n请选择同意后才能安装";
inline constexpr wchar_t kTextFolderMissing[] = L"安装路径不存在\n请设置安装路径";
inline constexpr wchar_t kTextNotEnoughSpace[] = L"磁盘空间不够\n请选择其它安装路径\n确保磁盘有20M的空间";
