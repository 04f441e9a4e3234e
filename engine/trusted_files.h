// Programs and libraries of the install folder that the installer starts or
// loads. The folder may be one other users can write to, and a file there
// that this run could not overwrite (held open, immutable) may be anybody's:
// a file is started or loaded only when this run wrote it from the payload
// and it still holds exactly those bytes. The check is made through a handle
// that denies writing and deleting, held until the program has been started
// or the library loaded.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "engine/file_ops.h"
#include "engine/install_dir.h"
#include "platform/win_handles.h"

// The worker's record of the payload entries written in this run.
void ForgetWrittenPayload();
void MarkPayloadWritten(int32_t entry);
bool AnyPayloadWritten();

// Opens installDir (the worker's folder, "/" or "\" form) + the first
// `length` bytes of `name` (a payload path, code page 936) when it is a
// payload entry this run wrote, unchanged. `path` receives the file's full
// UTF-16 path (empty on failure). Invalid otherwise.
FileHandle OpenTrustedInstalledFile(const DirBytes& installDir, const char* name, size_t length,
                                    wchar_t (&path)[kPathUnits]);
