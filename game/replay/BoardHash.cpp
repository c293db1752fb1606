/*
 * Folds the cells in tag order, then the score and the event count, into one number; another order
 * would give other hashes.
 */
#include "game/replay/BoardHash.h"

#include "game/board/BoardCell.h"
#include "game/board/CandyBoard.h"

namespace {

constexpr std::uint32_t kOffsetBasis = 2166136261u;
constexpr std::uint32_t kPrime = 16777619u;

// Takes the lowest byte first by shifting, so the machine's byte order does not matter.
void mix(std::uint32_t& hash, std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) {
        hash ^= (value >> (8 * byte)) & 0xFFu;
        hash *= kPrime;
    }
}

}  // namespace

std::uint32_t boardHash(const CandyBoard& board) {
    std::uint32_t hash = kOffsetBasis;
    for (int tag = 1; tag <= board_cell::kCells; ++tag) {
        const Candy* candy = board.candyAt(tag);
        mix(hash, candy ? static_cast<std::uint32_t>(candy->kind) : 0u);
    }
    mix(hash, static_cast<std::uint32_t>(board.score));
    mix(hash, static_cast<std::uint32_t>(board.scoreEvents));
    return hash;
}
