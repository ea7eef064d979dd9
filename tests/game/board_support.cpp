/*
 * Fixture for the board tests. SetUp writes a temporary program directory with a 320x240 layout
 * ini, solid TGA images and a language file, resets the hero with silent sounds, and builds a
 * TestBoard from that ini with a fixed RNG seed. Begin starts a level and overwrites its kinds
 * from eight strings of digits, then forces the board to idle and recounts moves. Tap and Step
 * drive the board through the same stylus and key calls as real input, one 25 ms update at a time.
 * TearDown clears every global hook SetUp or a test installed.
 */
#include "res/file.h"
#include "core/log.h"
#include "board_support.h"
#include "common/tga.h"

#include <filesystem>
#include <fstream>

#include "chars/hero.h"
#include "gr/gr.h"
#include "host/host.h"
#include "res/ini.h"

uint16_t rgb565(uint32_t rgb) { return grRGB565(rgb); }

// kind = (x + 3y) % 8, so row 0 reads 0..7 and row 1 reads 3..7 then 0..2. No two neighbours share
// a kind, and the tests treat this board as having no move.
Rows plainRows() {
    Rows rows(8, std::string(8, '0'));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) rows[y][x] = (char)('0' + (x + 3 * y) % 8);
    return rows;
}

// Rows are indexed [y][x] while each pair is (x, y).
Rows withCells(Rows rows, std::initializer_list<std::pair<int, int>> cells, char kind) {
    for (auto c : cells) rows[c.second][c.first] = kind;
    return rows;
}

namespace {
// Silent hero sound callbacks.
void quiet(const char*) {}
void quiet0() {}
const HeroSound kQuiet = {quiet, quiet, quiet0, quiet0};

// The menu box at x 275 and y 28, size 44x22, contains the point (290,35) tapped by the tests. The
// %d in the score and move names is what the score format test replaces.
const char* kLayout =
    "[main]\nxs=320\nys=240\nnormal=data/bg.tga\n"
    "[level]\nx=1\ny=20\nxs=16\nys=200\n0=level_0\n1=level_1\n"
    "[level_0]\nignore=data/bar0.tga\nnormal=data/bar0.tga\nactive=data/bar0.tga\n"
    "[level_1]\nignore=data/bar1.tga\nnormal=data/bar1.tga\nactive=data/bar1a.tga\n"
    "[freeze]\nx=1\ny=20\nxs=16\nys=200\n0=freeze_0\n1=freeze_1\n"
    "[freeze_0]\nnormal=data/frz0.tga\n"
    "[freeze_1]\nnormal=data/frz1.tga\n"
    "[score]\nx=229\ny=4\nxs=88\nys=21\nname=%d\n"
    "[canleaf]\nx=244\ny=29\nxs=30\nys=21\nname=%d moves\n"
    "[menu]\nx=275\ny=28\nxs=44\nys=22\nname=Menu\n";
}  // namespace

void BoardTest::SetUp() {
    root_.reset(new TmpProgramDir);
    dir_ = root_->root;
    // A device screen the size of the picture: no turn, no scale.
    hostOptions o = hostGetOptions();
    o.screenW = 320;
    o.screenH = 240;
    hostSetOptions(o);
    // The render target is created only once and reused. It is cleared to black so that pixel
    // checks start alike.
    if (!grGetTarget()) grInit(320, 240, 16, 0);
    ASSERT_NE(grGetTarget(), nullptr);
    grFillRect(0, 0, 320, 240, 0xFF000000u);

    WriteFile("data/ini/game.ini", kLayout);
    WriteSolidTga("data/bg.tga", 320, 240, kBackground);
    WriteSolidTga("data/bar0.tga", 16, 200, 0x000080);
    WriteSolidTga("data/bar1.tga", 16, 200, 0x808000);
    WriteSolidTga("data/bar1a.tga", 16, 200, 0xF80000);
    WriteSolidTga("data/frz0.tga", 16, 200, 0x000000);
    WriteSolidTga("data/frz1.tga", 16, 200, 0x0000F8);
    WriteSolidTga("data/sel/1_1.tga", 10, 12, kCornerTL);
    WriteSolidTga("data/sel/1_2.tga", 10, 12, kCornerTR);
    WriteSolidTga("data/sel/1_3.tga", 10, 12, kCornerBR);
    WriteSolidTga("data/sel/1_4.tga", 10, 12, kCornerBL);
    WriteSolidTga("data/sel/2_c.tga", 8, 10, kCentre);
    WriteStar();
    WriteFile("data/english.ini", "[interviu]\nBonusx21=Double score\nBonusx22=for the whole line\n");

    heroGet() = Hero();
    heroGet().gate = 0;   // the board's events reach the hero
    heroSetSound(&kQuiet);

    b = new TestBoard;
    b->Build("data/ini/game.ini");
    // A fixed seed makes random fills repeat from run to run.
    b->field.rng.seed = 125423;
}

void BoardTest::TearDown() {
    delete b;
    b = nullptr;
    // Hooks are cleared so that a later test does not see this test's page factory or word test.
    gameSetScreenFactory(nullptr);
    gameSetWordTest(nullptr);
    heroSetSound(nullptr);
    heroGet() = Hero();
    root_.reset();
}

void BoardTest::WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::path p = std::filesystem::path(dir_) / path;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    iniFree();
}

void BoardTest::WriteSolidTga(const std::string& path, int w, int h, uint32_t rgb) { WriteFile(path, tgaSolid(w, h, rgb)); }

void BoardTest::WriteStar() {
    // Left 12 columns in one colour and the rest in another.
    WriteFile("data/star1.tga", tgaImage(25, 25, [](int x, int) { return x < 12 ? 0xF80000u : 0x0000F8u; }));
}

void BoardTest::Load(const Rows& rows, GameWnd* board) {
    if (!board) board = b;
    int k[8][8];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            char c = rows.at(y).at(x);
            // '.' becomes -1, an empty cell. rows.at throws if a row is short.
            k[y][x] = c == '.' ? -1 : c - '0';
        }
    board->field.setKinds(k);
}

void BoardTest::Bonus(int x, int y, int kind) {
    Leaf* l = b->field.at(x, y);
    ASSERT_NE(l, nullptr);
    l->bonus = kind;
}

void BoardTest::Begin(int mode, int scheme, int level, const Rows& rows, GameWnd* board) {
    if (!board) board = b;
    board->field.mode = mode;
    board->field.scheme = scheme;
    board->level = level;
    board->field.levelStartScore = 0;
    // startLevel runs before the reseed and the kind load. The fixed state, the stopped drop wave
    // and the fresh move count then replace its intro.
    board->startLevel();
    board->field.rng.seed = 125423;
    Load(rows, board);
    board->field.state = GS_WAIT;
    board->dropWave = false;
    board->field.countMoves();
    if (b) b->sounds.clear();
}

void BoardTest::TapPoint(int px, int py, int key) {
    // Move, press, move, release: the same sequence the replay's window procedure produces.
    int32_t p = wndPackPoint(px, py);
    b->Stylus(0, p);
    b->KeyDown(key, p);
    b->Stylus(0, p);
    b->KeyUp(key, p);
}

// Cell (3,3) maps to pixel (107,107).
void BoardTest::Tap(int cx, int cy, int key) { TapPoint(cx * 25 + 32, cy * 25 + 32, key); }

void BoardTest::Step(int n) {
    for (int i = 0; i < n; ++i) b->Update(25);
}

// Returns 0 when pred already holds. It checks at most limit + 1 times and returns -1 if pred
// never holds.
int BoardTest::StepUntil(const std::function<bool()>& pred, int limit) {
    for (int n = 0; n <= limit; ++n) {
        if (pred()) return n;
        b->Update(25);
    }
    return -1;
}

int BoardTest::Kind(int x, int y) const {
    Leaf* l = b->field.at(x, y);
    return l ? l->kind : -1;
}

uint16_t BoardTest::Pixel(int x, int y) const {
    grSprite* t = grGetTarget();
    // The pitch is in bytes, and each pixel is 16 bits.
    return ((const uint16_t*)(t->pixels + y * t->pitch))[x];
}
