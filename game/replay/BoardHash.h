#pragma once

#include <cstdint>

class CandyBoard;

// A 32-bit FNV-1a hash of the board as a player would tell it apart: the kind in every cell
// (0 for an empty one), the score and the number of scoring events. Two rounds that hash
// alike after every advance have played alike.
std::uint32_t boardHash(const CandyBoard& board);
