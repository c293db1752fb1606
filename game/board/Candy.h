#pragma once

// One candy on the board as the rules see it: what it is and which cell it stands in. The
// picture that shows it belongs to the round screen, which finds it again by `id`.
struct Candy {
    int id = 0;           // unique within a board and never reused; 0 is "no candy"
    int kind = 0;         // 14..21 a colour, 24..30 a prop (candy_kind)
    int tag = 0;          // the cell it stands in, 1..27 (board_cell)
    bool greyed = false;  // tinted grey by the level-1 opening until the guided moves free it
};
