#pragma once
// Small binary records in the engine's persistent key-value store, kept as standard base64 text
// (the empty string for an empty record). Readers compare the returned size with their record's
// exact size and fall back to defaults when it differs.

// Stores `length` bytes under `key` (a zero-terminated text); a length of 0 or less (or null
// bytes) stores the empty string. Does not flush the store: callers flush it after saving.
void qv_dataSave(const char* key, const void* bytes, int length);

// Loads the record under `key` into `buffer` of `capacity` bytes and returns the number of bytes
// placed there:
//  - absent or empty record: 0, and buffer[0] = 0;
//  - a record longer than the capacity: 0, and the buffer is left untouched;
//  - otherwise the record's length n, with buffer[n] = 0 when n < capacity.
// A null buffer or a capacity of 0 or less loads nothing and returns 0.
int qv_dataLoad(const char* key, void* buffer, int capacity);
