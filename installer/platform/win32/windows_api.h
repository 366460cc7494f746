#pragma once
// The Windows headers for the win32 platform layer. Their A/W macros for names that the
// platform interfaces use as method names are removed, so those methods keep their own names in
// every translation unit; this layer always calls the W functions by their full names.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CreateDirectory
#undef DeleteFile
#undef RemoveDirectory
#undef SetCurrentDirectory
#undef GetCurrentDirectory
