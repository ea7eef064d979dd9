// A field with no window: it is its own listener and records what the rules
// hand over to the rest of the board, and boards are written as rows of digits.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/field.h"

struct Popup {
    int x, y, gain;
};
struct Fired {
    int x, y, kind, argument;
};

class TestField : public GameField, public FieldListener {
public:
    std::vector<fieldEvent> sounds;
    std::vector<Popup> popups;
    std::vector<Fired> fired;
    int explosions = 0;
    int nextBonus = BONUS_NONE;
    int bonusChosen = 0;

    TestField() {
        listener = this;
        params.kinds = 8;
        active = true;
    }

    std::vector<std::string> log;   // every report, in order
    uint32_t seedAtExplosion = 0;   // the generator as the last explosion started

    int chooseBonus() override {
        log.push_back("choose");
        ++bonusChosen;
        return nextBonus;
    }
    void fireBonus(int x, int y, int kind, int argument) override {
        log.push_back("fire " + cell(x, y) + " " + std::to_string(kind) + " " + std::to_string(argument));
        fired.push_back({x, y, kind, argument});
    }
    void leafExploded(int x, int y, int) override {
        log.push_back("explode " + cell(x, y));
        seedAtExplosion = rng.seed;
        ++explosions;
    }
    void scorePopup(int x, int y, int gain) override {
        log.push_back("popup +" + std::to_string(gain));
        popups.push_back({x, y, gain});
    }
    void sound(fieldEvent event) override {
        static const char* const kNames[] = {"swap", "turn", "landed", "sliding", "shaking", "group", "no group"};
        log.push_back(std::string("sound ") + kNames[event]);
        sounds.push_back(event);
    }
    static std::string cell(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    // Rows top to bottom; '0'..'7' kinds, '.' empty.
    void load(const std::vector<std::string>& rows) {
        int k[FIELD_SIZE][FIELD_SIZE];
        for (int y = 0; y < FIELD_SIZE; ++y)
            for (int x = 0; x < FIELD_SIZE; ++x) {
                char c = rows.at(y).at(x);
                k[y][x] = c == '.' ? -1 : c - '0';
            }
        setKinds(k);
    }
    int kindAt(int x, int y) const {
        Leaf* l = at(x, y);
        return l ? l->kind : -1;
    }
    // Steps every leaf until nothing moves; returns the steps taken.
    int settle(int limit = 200) {
        int n = 0;
        while (anyMoving() && n < limit) {
            stepLeaves();
            ++n;
        }
        return n;
    }
    bool played(fieldEvent event) const {
        for (fieldEvent e : sounds)
            if (e == event) return true;
        return false;
    }
};

// A background of kinds 0..3 in which no two leaves one or two cells apart in
// a row or a column share a kind, so not even a wildcard completes a line.
// Shapes drawn over it with kinds 4..7 stand alone.
inline std::vector<std::string> quietBoard() {
    static const int shift[FIELD_SIZE] = {0, 2, 1, 3, 0, 2, 1, 3};
    std::vector<std::string> rows(FIELD_SIZE, std::string(FIELD_SIZE, '0'));
    for (int y = 0; y < FIELD_SIZE; ++y)
        for (int x = 0; x < FIELD_SIZE; ++x) rows[y][x] = (char)('0' + (x + shift[y]) % 4);
    return rows;
}
