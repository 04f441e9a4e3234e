// Installers whose manifests store their payload compressed, one per form:
// deflated (tests/fixtures/products/compressed/product.toml) and LZMA
// (product_lzma.toml beside it; its programs after the x86 branch filter).
// Each writes every file back byte for byte, starts its product only after
// checking the decoded copy, and a damaged resource, a text or a program,
// fails that entry alone, leaving no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/win/win_test_support.h"
#include "tools/manifest_compiler/lzma_encode.h"

namespace {

constexpr DWORD kInstallTimeoutMs = 120000;
constexpr WORD kProgramId = 5000;  // payload entry 0, "kavrin.exe"
constexpr WORD kReadmeId = 5002;   // payload entry 2, "readme.txt"

// One compressed form: its installer and how its stored streams begin.
struct Form {
    const char* name;
    const wchar_t* installer;
    std::string header;         // readme.txt's
    std::string programHeader;  // kavrin.exe's
    bool lzma;                  // the program's properties byte follows its header
};

const Form kForms[] = {
    // A zlib stream's first byte: deflate with a 32 KiB window.
    {"zlib", L"kavrin_setup_compressed.exe", "\x78", "\x78", false},
    // A .lzma stream's properties and its 64 KiB dictionary, then
    // readme.txt's size (280 bytes) in 8 bytes: the compiler keeps lc = 1,
    // lp = 0, pb = 0 for this text, smaller than the default lc = 3, lp = 0,
    // pb = 2 (0x5d). The program: the filtered form's mark, then the
    // properties of whichever model suits this tree's build of it.
    {"lzma", L"kavrin_setup_lzma.exe", std::string("\x01\x00\x00\x01\x00\x18\x01\0\0\0\0\0\0", 13), "\xfe", true},
};

class CompressedPayload : public testing::TestWithParam<Form> {
protected:
    std::wstring Installer() const { return ThisFolder() + L"\\" + GetParam().installer; }
};

// The fixture's payload folder on the Wine machine (drive Z: is the root).
std::wstring PayloadSource(const wchar_t* name) {
    return L"Z:" + Utf8ToWide(KAVRIN_COMPRESSED_PAYLOAD_DIR) + L"/" + name;
}

std::string StoredEntry(const std::wstring& installer, WORD id) {
    HMODULE module =
        LoadLibraryExW(installer.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    bool found = false;
    const std::string bytes = module != nullptr ? ResourceBytes(module, id, L"IKV", &found) : std::string();
    if (module != nullptr) FreeLibrary(module);
    EXPECT_TRUE(found);
    return bytes;
}

BOOL CALLBACK FirstLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) {
    *reinterpret_cast<WORD*>(found) = language;
    return FALSE;
}

// Replaces resource IKV `id` of `exe` with `bytes` through the resource
// update API, under the language the build gave it.
bool ReplaceResource(const std::wstring& exe, WORD id, const std::string& bytes) {
    WORD language = 0;
    HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) return false;
    EnumResourceLanguagesW(module, L"IKV", MAKEINTRESOURCEW(id), FirstLanguage, reinterpret_cast<LONG_PTR>(&language));
    FreeLibrary(module);
    HANDLE update = BeginUpdateResourceW(exe.c_str(), FALSE);
    if (update == nullptr) return false;
    std::string copy = bytes;
    if (!UpdateResourceW(update, L"IKV", MAKEINTRESOURCEW(id), language, copy.data(),
                         static_cast<DWORD>(copy.size()))) {
        EndUpdateResourceW(update, TRUE);
        return false;
    }
    return EndUpdateResourceW(update, FALSE) != FALSE;
}

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::wstring Forward(std::wstring path) {
    for (wchar_t& c : path) c = c == L'\\' ? L'/' : c;
    return path;
}

TEST_P(CompressedPayload, EveryFileIsWrittenBackByteForByteAndTheProductStarts) {
    const std::string readme = ReadFileBytes(PayloadSource(L"readme.txt"));
    ASSERT_EQ(readme.size(), 280u);
    // The resource really is the compressed form, not the file.
    const std::string stored = StoredEntry(Installer(), kReadmeId);
    EXPECT_LT(stored.size(), readme.size());
    EXPECT_EQ(stored.substr(0, GetParam().header.size()), GetParam().header);
    const std::string program = StoredEntry(Installer(), kProgramId);
    EXPECT_LT(program.size(), ReadFileBytes(SamplesFolder() + L"\\kavrin.exe").size());
    EXPECT_EQ(program.substr(0, GetParam().programHeader.size()), GetParam().programHeader);
    if (GetParam().lzma) {
        ASSERT_GT(program.size(), 1u);
        EXPECT_TRUE(IsTriedLzmaModel(static_cast<uint8_t>(program[1]))) << int(static_cast<unsigned char>(program[1]));
    }

    const std::wstring journal = StartJournal(L"compressed");
    const std::wstring folder = FreshFolder(L"compressed dir", false);
    // Product started (position 4 = 1), no shortcuts (position 5 = 0).
    ASSERT_EQ(RunProgram(Quoted(Installer()) + L" /s x " + Quoted(folder) + L" 1 0", L"", kInstallTimeoutMs), 2);

    EXPECT_EQ(ReadFileBytes(folder + L"\\readme.txt"), readme);
    EXPECT_EQ(ReadFileBytes(folder + L"\\config\\settings.ini"), ReadFileBytes(PayloadSource(L"config/settings.ini")));
    EXPECT_EQ(ReadFileBytes(folder + L"\\kavrin.exe"), ReadFileBytes(SamplesFolder() + L"\\kavrin.exe"));
    EXPECT_EQ(ReadFileBytes(folder + L"\\Tallyman.exe"), ReadFileBytes(SamplesFolder() + L"\\Tallyman.exe"));
    EXPECT_TRUE(FileExists(folder + L"\\data\\state.db"));
    EXPECT_EQ(ReadFileBytes(folder + L"\\data\\state.db"), "");

    // The product is started only when its file matches the decoded
    // resource; the report command ran from the payload too.
    EXPECT_TRUE(CloseSampleProduct(10000));
    EXPECT_EQ(StartedPrograms(journal, L"kavrin.exe").size(), 1u);
    EXPECT_EQ(StartedPrograms(journal, L"Tallyman.exe").size(), 1u);
}

// A resource that is no longer the stream the build stored.
struct Damage {
    const char* name;
    std::string (*apply)(const std::string& stored);
};

const Damage kDamages[] = {
    {"cut short", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
    {"one byte flipped",
     [](const std::string& s) {
         std::string d = s;
         d[d.size() / 2] = static_cast<char>(d[d.size() / 2] ^ 0x01);
         return d;
     }},
    {"last byte (checksum, or the range coder's end) changed",
     [](const std::string& s) {
         std::string d = s;
         d.back() = static_cast<char>(d.back() ^ 0x80);
         return d;
     }},
    {"bytes after the stream's end", [](const std::string& s) { return s + "tail"; }},
    {"not a stream of the form", [](const std::string& s) { return std::string(s.size(), 'x'); }},
};

// An entry to damage: a text, and a program (in the LZMA form, the filtered
// one), beside another entry the same install must still write.
struct Target {
    const char* name;
    WORD id;
    const wchar_t* file;  // in the install folder
    const wchar_t* other;
    std::wstring (*otherSource)();
};

const Target kTargets[] = {
    {"readme.txt", kReadmeId, L"readme.txt", L"kavrin.exe", [] { return SamplesFolder() + L"\\kavrin.exe"; }},
    {"kavrin.exe", kProgramId, L"kavrin.exe", L"readme.txt", [] { return PayloadSource(L"readme.txt"); }},
};

TEST_P(CompressedPayload, ADamagedEntryFailsAloneLeavesNoFileAndIsLogged) {
    const std::wstring damaged = ThisFolder() + L"\\kavrin_setup_damaged.exe";
    for (const Target& target : kTargets) {
        const std::string stored = StoredEntry(Installer(), target.id);
        ASSERT_GT(stored.size(), 8u);
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(target.name) + ", " + damage.name);
            ASSERT_TRUE(CopyFileW(Installer().c_str(), damaged.c_str(), FALSE));
            ASSERT_TRUE(ReplaceResource(damaged, target.id, damage.apply(stored)));
            ASSERT_NE(StoredEntry(damaged, target.id), stored);

            const std::wstring folder = FreshFolder(L"damaged dir", true);
            const std::wstring file = folder + L"\\" + target.file;
            // An old copy of the file is replaced, not kept as if installed.
            ASSERT_TRUE(WriteFileBytes(file, "an earlier version"));
            ASSERT_EQ(RunProgram(Quoted(damaged) + L" /s x " + Quoted(folder) + L" 0 0", L"", kInstallTimeoutMs),
                      kExitPayloadIncomplete);

            EXPECT_FALSE(FileExists(file));
            EXPECT_TRUE(Contains(ReadInstallLogLines(),
                                 Forward(folder) + L"/" + target.file + L"   " + std::to_wstring(ERROR_INVALID_DATA)));
            // Every other entry was written as usual.
            EXPECT_EQ(ReadFileBytes(folder + L"\\config\\settings.ini"),
                      ReadFileBytes(PayloadSource(L"config/settings.ini")));
            EXPECT_EQ(ReadFileBytes(folder + L"\\" + target.other), ReadFileBytes(target.otherSource()));
            EXPECT_TRUE(FileExists(folder + L"\\uninstall.dat"));
        }
    }
    DeleteFileW(damaged.c_str());
}

INSTANTIATE_TEST_SUITE_P(Forms, CompressedPayload, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<Form>& form) { return std::string(form.param.name); });

}  // namespace
