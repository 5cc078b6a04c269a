// Byte streams of the capture protocols, built from their frames, for the
// capture tests.
#pragma once

#include <initializer_list>
#include <string>

// Bytes of the values (0-255).
std::string Bytes(std::initializer_list<int> values);
// "0a 1b ..." of the bytes.
std::string Hex(const std::string& bytes);

// Protocol A: the first block after the header (22 counted bytes, two more,
// the length low and high, then data), and a following block (two bytes,
// the length, then data). The length announces the data and two bytes.
std::string ProtocolAFirstBlock(const std::string& data);
std::string ProtocolANextBlock(const std::string& data);

// Protocol B: a block of 36 bytes, its length (high, low), bytes up to the
// 55th, then data; the length makes the block end after the data.
std::string ProtocolBBlock(const std::string& data);
