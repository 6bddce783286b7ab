#pragma once
// Small byte helpers used by the transfer code to cut files into blocks and lay out integers.

#include <QString>
#include <cstdint>

// Number of b-byte blocks needed for a bytes: 0 when a <= 0, else a div b rounded up.
// A block size of 0 raises std::domain_error("Division by zero").
std::int32_t DivRoundUp(std::int32_t a, std::int32_t b);

// Copies count bytes from source to destination in rising address order (one byte at a time, so
// an overlapping copy behaves predictably); nothing when count <= 0. Returns destination.
void* CopyBytes(void* destination, const void* source, std::int32_t count);

// The four bytes of value in reverse order (11 22 33 44 becomes 44 33 22 11).
std::uint32_t SwapBytes32(std::uint32_t value);

// Size of the first regular file matching name (which may hold the wildcards * and ? in its last
// component); -1 when none matches. Sizes beyond 2 GiB - 1 are reported as 2 GiB - 1.
std::int32_t FileSizeByName(const QString& name);
