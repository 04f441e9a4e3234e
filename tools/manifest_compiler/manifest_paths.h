// Rules for the paths a manifest names inside the install folder (payload
// entries, delete-list entries). They use "/" as separator and must stay
// inside the install folder.
#pragma once

#include <string>
#include <string_view>

struct PathRules {
    bool folder_allowed = false;         // a trailing "/" names a folder (delete list)
    bool leading_slash_allowed = false;  // the delete list skips one leading "/" when joining
};

// Empty when `utf8` is a plain relative path under the install folder;
// otherwise the reason it is not.
std::string relative_path_problem(std::string_view utf8, PathRules rules);

// Windows compares file names without regard to case; two names are the same
// file when their keys are equal. Folds the letters code page 936 can hold
// in both cases: ASCII, Latin-1, Greek, Cyrillic, Roman numerals, full-width
// Latin.
std::u32string windows_name_key(std::string_view utf8);
