/*
 * Writes the running board as plain text: a header with the top screen's class and the board's
 * mode, scheme, level, score, state and move count, then two tables of kinds and bonuses. The
 * asserts fix the enum numbers the dump records.
 */
#include "app/board_dump.h"

#include <cstdio>

#include "app/app.h"
#include "game/game_wnd.h"
#include "ui/wnd.h"

// Recorded dumps hold these numbers ("mode", "scheme", "state"), and replay
// tests compare against them.
static_assert(MODE_CLASSIC == 0 && MODE_ARCADE == 1 && MODE_STRATEGY == 2, "dumped mode numbers");
static_assert(SCHEME_SWAP == 0 && SCHEME_TURN == 1, "dumped scheme numbers");
static_assert(GS_WAIT == 0 && GS_SETTLE == 17 && GS_FINAL_CLEAR == 22 && GS_LEVEL_WON == 25, "dumped state numbers");

bool boardDump(const char* file) {
    if (!file || !*file || !gameBoard) return false;
    FILE* f = std::fopen(file, "w");
    if (!f) return false;
    GameWnd& b = *gameBoard;
    ieWnd* root = appGetRoot();
    ieWnd* topWnd = root ? root->SelectedChild() : nullptr;
    // Without a root or a selected page, the dump names the board itself.
    if (!topWnd) topWnd = &b;
    std::fprintf(f, "screen %s\nmode %d\nscheme %d\nlevel %d\nscore %d\nstate %d\nmoveCount %d\n", wndClassName(topWnd),
                 b.field.mode, b.field.scheme, b.level, b.field.score, b.field.state, b.field.moveCount);
    for (int table = 0; table < 2; ++table) {
        std::fputs(table == 0 ? "kinds\n" : "bonuses\n", f);
        // Rows run over y and columns over x. A cell without a leaf writes -1 in both tables, and
        // a negative kind also writes -1.
        for (int y = 0; y < FIELD_SIZE; ++y)
            for (int x = 0; x < FIELD_SIZE; ++x) {
                Leaf* l = b.field.at(x, y);
                int v = -1;
                if (l) v = table == 0 ? (l->kind < 0 ? -1 : l->kind) : l->bonus;
                std::fprintf(f, "%d%c", v, x == FIELD_SIZE - 1 ? '\n' : ' ');
            }
    }
    // Closing flushes the file, so a failed write is reported here.
    return std::fclose(f) == 0;
}
