// The few Windows calls the game makes itself: the start-up question, reading a
// map file whole and listing a replay folder. Implemented over POSIX.
#pragma once

#include <cstdint>

typedef void* HANDLE;
typedef uint32_t DWORD;
typedef int BOOL;

#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

enum : unsigned {
    MB_YESNO = 0x04,
    MB_ICONQUESTION = 0x20,
};
enum { IDYES = 6, IDNO = 7 };

enum : DWORD {
    GENERIC_READ = 0x80000000u,
    FILE_SHARE_READ = 0x1,
    OPEN_EXISTING = 3,
    FILE_ATTRIBUTE_NORMAL = 0x80,
    FILE_ATTRIBUTE_DIRECTORY = 0x10,
};

// Yes/No box; without a display (or under the dummy video driver) it answers No.
int MessageBoxA(void* owner, const char* text, const char* caption, unsigned type);

HANDLE CreateFileA(const char* path, DWORD access, DWORD share, void* security, DWORD disposition, DWORD flags,
                   HANDLE template_file);
BOOL ReadFile(HANDLE file, void* buffer, DWORD size, DWORD* bytes_read, void* overlapped);
DWORD GetFileSize(HANDLE file, DWORD* high);
BOOL CloseHandle(HANDLE handle);

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    char cFileName[260];
};

// Lists "folder/pattern" (only '*' and '?' wildcards in the last component),
// in name order so that a listing does not depend on the file system.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);
int lstrlenA(const char* text);
