// The 16-bit cyclic redundancy check of the instrument's firmware and data blocks: polynomial 0x1021,
// most significant bit first, no reflection and no final XOR; the caller gives the start value (0xFFFF
// or 0 in use).
#pragma once

#include <cstddef>
#include <cstdint>

// The table is built at compile time; this remains for callers that fill it before use.
void InitCrc16Table();

// The CRC of the bytes continued from start; count 0 answers start.
uint16_t UpdateCrc16(const uint8_t* data, size_t count, uint16_t start);
