#pragma once
// The toolkit's classes and functions are linked by name by the plug-ins that load after it.

#if defined(_WIN32) && defined(GUI_BUILDING_DLL)
#define GUI_API __declspec(dllexport)
#elif defined(_WIN32) && !defined(GUI_STATIC)
#define GUI_API __declspec(dllimport)
#else
#define GUI_API
#endif
