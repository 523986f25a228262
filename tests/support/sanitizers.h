#pragma once

namespace quelt::testing {

// Whether this build runs under AddressSanitizer. GCC defines
// __SANITIZE_ADDRESS__; clang only answers __has_feature. Tests use it where
// ASan changes what can be measured: it reserves a huge address space (so no
// address-space limit can be set) and keeps freed memory in quarantine.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitized = true;
#elif defined(__has_feature)
constexpr bool AddressSanitized = __has_feature(address_sanitizer);
#else
constexpr bool AddressSanitized = false;
#endif

}  // namespace quelt::testing
