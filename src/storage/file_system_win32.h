#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <memory>

#include "storage/file_system.h"

namespace plotwright::storage {

// The Win32 calls the Windows file system makes, replaceable so tests can make any one of them
// fail, come up short or report that another program holds the file.
struct Win32Calls {
    HANDLE(WINAPI* createFile)
    (LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
     DWORD flags, HANDLE templateFile);
    BOOL(WINAPI* readFile)(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read, LPOVERLAPPED);
    BOOL(WINAPI* writeFile)
    (HANDLE file, LPCVOID buffer, DWORD size, LPDWORD written, LPOVERLAPPED);
    BOOL(WINAPI* flushFileBuffers)(HANDLE file);
    BOOL(WINAPI* closeHandle)(HANDLE file);
    BOOL(WINAPI* moveFileEx)(LPCWSTR from, LPCWSTR to, DWORD flags);
    BOOL(WINAPI* deleteFile)(LPCWSTR path);
    BOOL(WINAPI* createDirectory)(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
    DWORD(WINAPI* getFileAttributes)(LPCWSTR path);
    void(WINAPI* sleep)(DWORD milliseconds);

    static Win32Calls system();
};

// Waits between the attempts at an operation that another program's open handle blocked
// (sharing, lock or access violations); after the last one the failure is reported.
inline constexpr DWORD win32RetryDelaysMs[] = {10, 20, 40, 80, 160};

std::shared_ptr<FileSystem> win32FileSystem(Win32Calls calls = Win32Calls::system());

// The system's text for a Win32 error code, as UTF-8 without the trailing line break.
std::string win32ErrorText(DWORD error);

}  // namespace plotwright::storage
