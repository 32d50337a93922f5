// Windows' ways of writing files safely, and the few POSIX file calls MinGW's C library lacks.
#pragma once

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>

#include <string>

// Every file this game opens by descriptor holds bytes, never text: on Windows the descriptor
// must be opened in binary mode, or each "\n" written would become "\r\n". Windows' "not
// inherited by child processes" is close-on-exec's counterpart.
#ifndef O_CLOEXEC
#define O_CLOEXEC (_O_BINARY | _O_NOINHERIT)
#endif

// A unique new file from a name ending in "XXXXXX" (replaced in place), opened for writing
// with `flags` added; -1 (errno set) when none could be made.
int mkostemp(char* pattern, int flags);
// A unique new folder from a name ending in "XXXXXX" (replaced in place); null on failure.
char* mkdtemp(char* pattern);
// Writes a descriptor's data through to the disk.
int fsync(int fd);

namespace engine::platform {

// Puts the finished file `temp` in place of `target` so that a crash leaves either the old
// file or the new one: its bytes flushed to the disk, then moved over the target with the
// move itself written through (which also stands for the folder sync POSIX needs). Windows'
// rename() refuses an existing target, which would let a file be written only once. With
// `replaceExisting` false an existing target stays and the move fails with EEXIST. False, with
// errno set, when it could not.
bool moveFileDurably(const std::string& temp, const std::string& target, bool replaceExisting);

// The path as Windows' wide characters (the game's paths are UTF-8), and back.
std::wstring widePath(const std::string& utf8);
std::string utf8Path(const std::wstring& wide);

}  // namespace engine::platform

#endif
