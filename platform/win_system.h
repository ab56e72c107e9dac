#pragma once
// Libraries, error mode, procedure instances, time and help.

#include "platform/win_types.h"

inline constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
inline constexpr UINT SEM_NOGPFAULTERRORBOX = 0x0002;
inline constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_HELPONHELP = 0x0004;

// Loads a library that the session knows by name (platform::Session::register_library); there are
// no loadable files. A value above 32 is a library, 2 means "file not found".
HINSTANCE LoadLibrary(LPCSTR name);
void FreeLibrary(HINSTANCE library);
// The entry point registered under that name, or null.
FARPROC GetProcAddress(HINSTANCE library, LPCSTR name);
// Stored and returned; nothing else depends on it.
UINT SetErrorMode(UINT mode);

// Our procedures need no thunks: MakeProcInstance gives the procedure itself and FreeProcInstance
// does nothing.
template <typename Procedure>
Procedure MakeProcInstance(Procedure procedure, HINSTANCE) {
    return procedure;
}
template <typename Procedure>
void FreeProcInstance(Procedure) {}

// Milliseconds of the session's clock (the backend's: real, or stepped by tests). Wraps at 2^32.
DWORD timeGetTime();
DWORD GetTickCount();

// Passes the request to the backend's help viewer (HELP_INDEX, HELP_HELPONHELP, HELP_QUIT,
// HELP_CONTEXT); returns FALSE when no viewer could be started.
BOOL WinHelp(HWND owner, LPCSTR help_file, UINT command, DWORD data);
