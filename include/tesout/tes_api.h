// Calling convention and visibility of the library's exports.
//
// The interface was designed for a 32-bit Windows DLL with standard-call
// exports (decorated names such as _DEV_Initial@452). Here every export is an
// extern "C" function with the plain name; the decorated names live in
// exports/ and are only used for lookups.
#pragma once

#if defined(_WIN32) && defined(_M_IX86)
#define TES_API __stdcall
#else
#define TES_API
#endif

#if defined(_WIN32)
#define TES_VISIBLE __declspec(dllexport)
#else
#define TES_VISIBLE __attribute__((visibility("default")))
#endif

// Declares an exported function: TES_EXPORT int TES_API DEV_Load(void);
#ifdef __cplusplus
#define TES_EXPORT extern "C" TES_VISIBLE
#else
#define TES_EXPORT TES_VISIBLE
#endif
