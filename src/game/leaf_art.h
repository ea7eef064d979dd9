// LeafArt: the images the leaves share and how the board draws a leaf with
// them. A leaf only knows what it is (kind, bonus, state, animation counters);
// the board owns one LeafArt, loads its images and picks from it the image of
// each thing it draws, so the images can change (another leaf set, another
// skin) without touching a leaf.
#pragma once
#include "game/field.h"

struct grSprite;

struct LeafArt {
    grSprite* kind[8] = {};              // a leaf of each kind, by Leaf::look
    grSprite* bonus[BONUS_KINDS] = {};   // the bonus overlays
    grSprite* burnt = nullptr;      // burnt leaf
    grSprite* burntAdd = nullptr;   // its additive overlay
    grSprite* flash = nullptr;      // flash of the current skin
    grSprite* glow = nullptr;       // glow of hinted and heated leaves
    grSprite* flame = nullptr;      // one flame particle
    grSprite* fire = nullptr;       // fire leaf
    grSprite* fireAdd = nullptr;    // its additive overlay
    // Any image may be null: that part is not drawn.

    // The leaf, squeezed by its pulse and cut from below while it burns, then
    // its bonus overlay, glow, burnt look and flash; (ox, oy) moves it all.
    // shaken: the leaf's shake shows in this frame (the board stepped just
    // before it and the leaf shook in that step).
    void drawLeaf(const Leaf& leaf, int ox, int oy, bool shaken) const;
    // The fire of a fire leaf (nothing for another leaf).
    void drawFire(const Leaf& leaf) const;
    // The flame and smoke particles of a burning or burnt leaf.
    void drawFlames(const Leaf& leaf) const;
};

// The size a leaf of a kind takes when placed: its image's frame, or a cell
// without one.
LeafSize leafArtSize(const grSprite* image);
