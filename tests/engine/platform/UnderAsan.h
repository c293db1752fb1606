#pragma once

// Whether this test build runs under AddressSanitizer, which brings its own allocator and
// its own handling of crashes (gcc says so with __SANITIZE_ADDRESS__, clang with a feature).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif
#else
constexpr bool kUnderAsan = false;
#endif
