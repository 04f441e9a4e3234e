// File and process operations the install steps are built from. Paths are
// UTF-16 with "/" or "\" separators, at most 259 units.
#pragma once

#include <windows.h>

#include "platform/bounded_string.h"
#include "platform/win_handles.h"

constexpr size_t kPathUnits = 260;  // UTF-16 units, terminator included
using WidePath = BoundedString<wchar_t, kPathUnits>;

// Writes the file held by resource (type, id) of the running executable to
// `path`, replacing any file there; an "IKV" resource is decoded as the
// product's manifest stores it (engine/payload_storage.h), in bounded chunks.
// A resource that does not exist gives an empty file. False, with the reason
// as the last error, when the file cannot be created or written or the
// resource is damaged (ERROR_INVALID_DATA); a file that could not be written
// whole is removed.
bool ExtractResourceToFile(WORD id, const wchar_t* type, const wchar_t* path);

// The same into `file`, opened for writing with delete access, from where it
// stands (its start, for a file just opened); what followed in an older,
// longer file is cut. ERROR_SUCCESS, or the reason: then the file is marked
// for deletion and goes when its last handle is closed.
DWORD WriteResourceTo(HANDLE file, WORD id, const wchar_t* type);

// Opens `path` for reading with no write or delete sharing and checks through
// that handle that it holds exactly the file of resource (type, id), decoded
// as ExtractResourceToFile decodes it, which must not be empty. The handle
// keeps the file as checked for as long as it is held (a program started or a
// library loaded meanwhile is the checked one). Invalid when the file differs,
// is missing, or the resource is.
FileHandle OpenResourceCopy(const wchar_t* path, WORD id, const wchar_t* type);

// Creates every folder in front of a separator ("/" or "\"), the file name
// excepted. False at the first folder that is neither there nor creatable; a
// failure at a "/" separator is logged with its error code.
bool CreateParentDirectories(const wchar_t* path);

// Removes a folder and everything in it, depth first; errors are ignored. A
// junction or symbolic link is removed itself and never followed, so nothing
// outside the tree is touched. Every folder is opened as itself and held
// without delete sharing while its contents go, so another process cannot
// swap it (or a folder above it) for a link meanwhile.
void DeleteTree(const wchar_t* path);

// Deletes a file, or a link (to a file or a folder) as itself, through a
// handle opened without following it. A real folder is left alone. False
// when nothing was deleted.
bool DeleteAsItself(const wchar_t* path);

// Starts `commandLine` with a new console and a normally shown window and
// waits for it at most 3000 ms. The process is never ended by us.
void RunAndWait(wchar_t* commandLine);

// What is at a path: a folder, a file (anything but a folder), anything.
bool IsFolder(const wchar_t* path);
bool IsFile(const wchar_t* path);
bool PathExists(const wchar_t* path);
