// The handful of Windows types the interface speaks in, as plain C types.
// Handles are opaque pointers owned by the window system (platform/ui) or by
// the dynamic-library layer; they are never dereferenced outside their owner.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TesWindow* HWND;     // window or dialog of platform/ui
typedef void* HINSTANCE;            // module whose resources a dialog comes from
typedef void* HDC;                  // drawing context of an owner-drawn item
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef int32_t BOOL;               // 32-bit truth value of the interface

// Dialog procedure: returns non-zero when it handled the message.
typedef intptr_t (*DLGPROC)(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Size of a path buffer the interface hands around.
#define TES_MAX_PATH 260

#ifdef __cplusplus
}
#endif
