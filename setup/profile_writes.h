// Stores of the setup dialogs: a key is written only when its text changes
// (or it is empty, which may mean missing), so that an OK leaves untouched
// keys byte for byte as they were.
#pragma once

// Device ini key; returns the host's write result, 1 when nothing was due.
int StoreDeviceString(const char* section, const char* key, const char* text);
// Application ini key, the same way.
int StoreApplicationString(const char* section, const char* key, const char* text);
