/*
 * Tests how a configured install folder becomes a usable path. A fake environment serves variables
 * and a current folder through callbacks. Resolve stores the configured text, expands a leading
 * braced variable and falls back to kFallback when the variable is missing, malformed or too long.
 * A relative result is made absolute when it fits. Further tests cover the forward-slash,
 * backslash and final forms, the size limit of StoreDir, blank substitution for "?", and separator
 * detection that reads code page 936 characters rather than bytes.
 */
#include "engine/install_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// A fake process environment for the resolver: variables and a current folder.
struct Environment {
    std::map<std::string, std::string> variables;
    std::string currentDirectory = "C:\\Users\\me\\Downloads";

    // When the buffer is too small, returns the size needed including the terminator. On success,
    // returns the length without it, so callers can tell the two apart: "abc" with 3 bytes returns
    // 4, and with 4 bytes it copies and returns 3.
    static uint32_t Copy(const std::string& value, char* out, uint32_t outBytes) {
        if (value.size() + 1 > outBytes) return static_cast<uint32_t>(value.size() + 1);
        std::memcpy(out, value.c_str(), value.size() + 1);
        return static_cast<uint32_t>(value.size());
    }
    // An unknown variable returns 0, which the resolver must treat as unusable.
    static uint32_t Lookup(const char* name, char* out, uint32_t outBytes, void* context) {
        auto* self = static_cast<Environment*>(context);
        auto found = self->variables.find(name);
        return found == self->variables.end() ? 0 : Copy(found->second, out, outBytes);
    }
    static uint32_t Current(char* out, uint32_t outBytes, void* context) {
        return Copy(static_cast<Environment*>(context)->currentDirectory, out, outBytes);
    }
    // The Environment itself is the context pointer, so it must outlive any call made through
    // these callbacks.
    DirEnvironment callbacks() { return DirEnvironment{Lookup, Current, this}; }
};

const char kFallback[] = "C:\\program files\\kavrin";

// Returns the DirBytes contents as a string. A failed store is reported by EXPECT_TRUE rather than
// stopping the test.
std::string Resolve(const std::string& configured, Environment& environment) {
    DirBytes dir = {};
    EXPECT_TRUE(StoreDir(dir, configured.c_str()));
    ResolveInstallDirWith(dir, kFallback, environment.callbacks());
    return dir;
}

// Two code page 936 characters whose second byte is 0x5C ("\"), and one whose
// second byte is above 0x7F.
const std::string kTrail5C = "\x81\x5C";
const std::string kTrail5C2 = "\xD5\x5C";
const std::string kZhong = "\xD6\xD0";  // 中

TEST(ResolveInstallDir, ExpandsTheBracedVariable) {
    struct Case {
        std::string value, configured, expected;
    } cases[] = {
        {"C:\\Program Files (x86)", "{PROGRAMFILES}/kavrin", "C:\\Program Files (x86)\\kavrin"},
        {"D:\\", "{PROGRAMFILES}/kavrin", "D:\\kavrin"},
        {"D:\\", "{PROGRAMFILES}", "D:\\"},
        {"E:\\Apps", "{PROGRAMFILES}/tovel/kavrin", "E:\\Apps\\tovel\\kavrin"},
        // A variable ending in a double-byte character with trail byte 0x5C
        // does not end in a separator.
        {"D:\\" + kTrail5C, "{PROGRAMFILES}/kavrin", "D:\\" + kTrail5C + "\\kavrin"},
    };
    for (const Case& c : cases) {
        Environment environment;
        environment.variables["PROGRAMFILES"] = c.value;
        EXPECT_EQ(Resolve(c.configured, environment), c.expected) << c.value << " + " << c.configured;
    }
}

TEST(ResolveInstallDir, FallsBackWhenTheVariableCannotBeUsed) {
    Environment environment;
    // Streaming the configured text in the failure message identifies the failing case.
    environment.variables["LONG"] = "C:\\" + std::string(257, 'x');  // 260 bytes: one over the buffer
    // 253 bytes fits alone, but adding "\kavrin\and\a\tail" gives 271 bytes, over the 259-byte
    // limit shown by StoreDir. An unclosed brace and an empty name fall back too.
    environment.variables["ALMOST"] = "C:\\" + std::string(250, 'x');
    for (const char* configured : {"{NOSUCHVARIABLE}/kavrin", "{NOSUCHVARIABLE}/other/tail", "{LONG}/kavrin",
                                   "{ALMOST}/kavrin/and/a/tail", "{PROGRAMFILES/kavrin", "{}/kavrin"}) {
        EXPECT_EQ(Resolve(configured, environment), kFallback) << configured;
    }
}

TEST(ResolveInstallDir, MakesARelativeFolderAbsolute) {
    Environment environment;
    EXPECT_EQ(Resolve("apps\\kavrin", environment), "C:\\Users\\me\\Downloads\\apps\\kavrin");
    EXPECT_EQ(Resolve("apps/kavrin", environment), "C:\\Users\\me\\Downloads\\apps\\kavrin");
    EXPECT_EQ(Resolve("D:\\Apps", environment), "D:\\Apps");
    environment.currentDirectory = "C:\\";
    EXPECT_EQ(Resolve("apps", environment), "C:\\apps");
    // A variable without a drive is made absolute too.
    environment.variables["REL"] = "tools";
    // The current folder "C:\" already ends in a separator, so "tools" joins it without a doubled
    // "\".
    EXPECT_EQ(Resolve("{REL}/kavrin", environment), "C:\\tools\\kavrin");
}

TEST(ResolveInstallDir, KeepsARelativeFolderWhoseAbsoluteFormWouldNotFit) {
    Environment environment;
    environment.currentDirectory = "C:\\" + std::string(200, 'c');
    const std::string relative(100, 'r');
    // 203 bytes of current folder + 1 separator + 100 = 304 bytes, too long, so the relative text
    // is kept as given.
    EXPECT_EQ(Resolve(relative, environment), relative);
}

TEST(ReplaceUnmappable, TurnsQuestionMarksIntoBlanks) {
    char text[] = "D:\\a?b??";
    // The return value is the text's length, 8 bytes, and every "?" becomes a blank in place.
    EXPECT_EQ(ReplaceUnmappable(text), 8u);
    EXPECT_STREQ(text, "D:\\a b  ");
    char empty[] = "";
    EXPECT_EQ(ReplaceUnmappable(empty), 0u);
}

struct NormalizeCase {
    std::string input, forward, backslash, finalForm;
};

TEST(InstallDirForms, NormaliseThenFinalise) {
    // The forward form trims trailing blanks and ends in "/". The backslash form keeps a given
    // final separator but adds none. The final form drops a final separator except on a drive
    // root.
    const NormalizeCase cases[] = {
        {"D:/Games/kavrin  ", "D:/Games/kavrin/", "D:\\Games\\kavrin", "D:\\Games\\kavrin"},
        {"C:\\Program Files\\kavrin", "C:/Program Files/kavrin/", "C:\\Program Files\\kavrin",
         "C:\\Program Files\\kavrin"},
        {"C:\\kavrin\\", "C:/kavrin/", "C:\\kavrin\\", "C:\\kavrin"},
        // Trail bytes 0x5C stay untouched in both passes.
        {"D:\\" + kTrail5C + "\\" + kTrail5C2, "D:/" + kTrail5C + "/" + kTrail5C2 + "/",
         "D:\\" + kTrail5C + "\\" + kTrail5C2, "D:\\" + kTrail5C + "\\" + kTrail5C2},
        // A real separator after a double-byte character is a separator.
        {"D:\\" + kZhong + "\\", "D:/" + kZhong + "/", "D:\\" + kZhong + "\\", "D:\\" + kZhong},
        // The first byte is never trimmed.
        {"   ", " /", " ", " "},
        // A drive's root keeps its separator: "D:" is the current folder on D.
        {"D:/", "D:/", "D:\\", "D:\\"},
    };
    for (const NormalizeCase& c : cases) {
        // backslash starts uninitialised and is fully written by NormalizeInstallDirBytes.
        DirBytes dir = {}, backslash;
        ASSERT_TRUE(StoreDir(dir, c.input.c_str()));
        NormalizeInstallDirBytes(dir, backslash);
        EXPECT_EQ(std::string(dir), c.forward) << c.input;
        EXPECT_EQ(std::string(backslash), c.backslash) << c.input;
        FinalizeInstallDirBytes(dir);
        EXPECT_EQ(std::string(dir), c.finalForm) << c.input;
    }
}

TEST(InstallDirForms, NoTrailingSlashWhenItWouldNotFit) {
    DirBytes dir = {}, backslash;
    // 259 bytes is the most StoreDir accepts. Adding "/" would need a 260th byte before the
    // terminator.
    const std::string full = "C:\\" + std::string(256, 'x');  // 259 bytes
    ASSERT_TRUE(StoreDir(dir, full.c_str()));
    NormalizeInstallDirBytes(dir, backslash);
    EXPECT_EQ(std::string(dir), "C:/" + std::string(256, 'x'));
    // The last byte must stay the terminator, so the separator is skipped rather than overflowing.
    EXPECT_EQ(dir[kNameBytes - 1], 0);
}

TEST(InstallDirForms, TheAddedSeparatorIsTerminatedWhateverFollowedTheText) {
    // A shorter folder written over a longer one without zero fill: the bytes
    // after its terminator are those of "C:\kavrin-welcome".
    DirBytes dir = {}, backslash;
    ASSERT_TRUE(StoreDir(dir, "C:\\kavrin-welcome"));
    // Six bytes overwrite "C:\ka" and the next byte with "C:\me" and its terminator. The rest of
    // "vrin-welcome" still follows.
    std::memcpy(dir, "C:\\me", 6);  // "C:\me" and its terminator
    NormalizeInstallDirBytes(dir, backslash);
    // The "/" written after "me" must be followed by a new terminator. Otherwise the leftover
    // bytes would join the folder.
    EXPECT_EQ(std::string(dir), "C:/me/");
}

TEST(InstallDirForms, StoreRefusesWhatDoesNotFit) {
    DirBytes dir = {};
    ASSERT_TRUE(StoreDir(dir, "kept"));
    EXPECT_FALSE(StoreDir(dir, std::string(260, 'x').c_str()));
    // A refused store leaves the previous contents untouched.
    EXPECT_STREQ(dir, "kept");
    EXPECT_TRUE(StoreDir(dir, std::string(259, 'y').c_str()));
}

TEST(EndsWithSeparator, ReadsCharactersNotBytes) {
    EXPECT_TRUE(EndsWithSeparator("C:\\", 3));
    // The only 0x5C here is the trail byte of one double-byte character.
    EXPECT_FALSE(EndsWithSeparator(kTrail5C.c_str(), 2));
    const std::string afterDouble = kZhong + "\\";
    EXPECT_TRUE(EndsWithSeparator(afterDouble.c_str(), afterDouble.size()));
    const std::string doubleThenTrail = kTrail5C + kTrail5C2;
    // The last byte is 0x5C, but it is the trail of the second double-byte character, so finding
    // the character start means reading from the beginning.
    EXPECT_FALSE(EndsWithSeparator(doubleThenTrail.c_str(), doubleThenTrail.size()));
    EXPECT_FALSE(EndsWithSeparator("", 0));
}

}  // namespace
