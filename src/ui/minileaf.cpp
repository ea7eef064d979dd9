// The falling mini leaves.
#include "ui/minileaf.h"

#include <cmath>
#include <cstdio>

#include "core/math.h"
#include "gr/blit.h"
#include "gr/sprite.h"
#include "host/host.h"
#include "res/ini.h"
#include "res/prof.h"
#include "ui/wnd.h"

static MiniLeaves theLeaves;

MiniLeaves& miniLeaves() { return theLeaves; }

// The profile value becomes lastIndex, clamped to 0..40: small 5 runs leaves 0..5 (six leaves), 55
// runs leaves 0..40, and 0 or less stops updating and drawing altogether.
static int clampCount(int small) { return small < 0 ? 0 : small > MINILEAF_MAX - 1 ? MINILEAF_MAX - 1 : small; }

void miniSetCount(int small) { theLeaves.lastIndex = (uint8_t)clampCount(small); }

void miniLoad(const char* file) {
    MiniLeaves& m = theLeaves;
    // Types come from sections "0", "1" and so on of the file. A count above 40 is cut to 40 with
    // a message box, and a negative count becomes none.
    int n = iniGetInt(file, "main", "numb");
    if (n > MINILEAF_TYPES) {
        n = MINILEAF_TYPES;
        hostMessageBox("Too much small leafs", "Error", 0);
    }
    if (n < 0) n = 0;
    m.typeCount = (uint8_t)n;
    m.speed = (uint8_t)iniGetInt(file, "main", "speedofleaf");
    m.stopSteps = iniGetInt(file, "main", "erasefstop");
    for (int i = 0; i < n; ++i) {
        char section[16];
        std::snprintf(section, sizeof section, "%d", i);
        grReleaseSprite(m.typeImage[i]);
        m.typeImage[i] = grGetSprite(iniGetString(file, section, "path"));
        int period = iniGetInt(file, section, "time") & 0xFF;
        int frames = iniGetInt(file, section, "length") & 0xFF;
        grSetAnim(m.typeImage[i], period, frames);
    }
    m.minX = MINILEAF_MIN_X;
    m.maxX = MINILEAF_MAX_X;
    m.rng.seed = (uint32_t)hostTicks();
    const Profile* p = profCurrent(&profTable);
    miniSetCount(p ? p->small : 0);
}

// The leaves' image pointers point into typeImage, so they are cleared as well. A leaf with no
// image is skipped by movement, tapping and drawing.
void miniFree() {
    for (grSprite*& s : theLeaves.typeImage) {
        grReleaseSprite(s);
        s = nullptr;
    }
    theLeaves.typeCount = 0;
    for (MiniLeaf& l : theLeaves.leaf) l.image = nullptr;
}

// Each random field is next() scaled by N/32768, so next() = 16384 gives fallAngle 90, delay 250
// and fallRate 80 + 10 = 90. The leaf starts 20 pixels above the top edge with both angles equal.
void miniRestart(MiniLeaves& m, int i) {
    MiniLeaf& l = m.leaf[i];
    l.baseX = l.x = m.minX + (int)((int64_t)m.rng.next() * (m.maxX - m.minX) / 32768);
    l.baseY = l.y = -20;
    l.swingAngle = l.fallAngle = (m.rng.next() * 180) >> 15;
    l.delay = (m.rng.next() * 500) >> 15;
    int type = (m.rng.next() * m.typeCount) >> 15;
    l.image = m.typeCount ? m.typeImage[type] : nullptr;
    l.time = (m.rng.next() * 100) >> 15;
    l.amplitude = (m.rng.next() * 40) >> 15;
    l.fallRate = ((m.rng.next() * 160) >> 15) + 10;
    l.landed = 0;
    l.restCounter = m.stopSteps;
    l.visible = 1;
}

void miniRestart(int i) { miniRestart(theLeaves, i); }

// Switching off only clears the flag. Leaves keep moving, but those that fall below the screen are
// hidden instead of restarted, and miniDraw shows nothing.
void miniEnable(int on) {
    if (on)
        for (int i = 0; i <= theLeaves.lastIndex; ++i) miniRestart(theLeaves, i);
    theLeaves.enabled = on ? 1 : 0;
}

void miniSetRange(int minX, int maxX) {
    theLeaves.minX = minX;
    theLeaves.maxX = maxX;
}

void miniAddLedge(int x, int y, int width) {
    MiniLeaves& m = theLeaves;
    m.ledges[m.ledgeNext] = MiniLedge{x, y, width};
    m.ledgeNext = (m.ledgeNext + 1) % MINILEAF_LEDGES;
}

// Nearest entry of the 1024-step sine table for an angle in degrees.
static int sinDeg(int deg) {
    // An angle of 90 gives index 256. The mask wraps negative angles and angles past 360 into the
    // table.
    long idx = std::lround(deg * 1024.0 / 360.0);
    return sinTable[idx & 1023];
}

// Slots with zero width (never added) are skipped. A leaf lands anywhere within the ledge's span,
// ends included, and up to 3 pixels above or below its height.
static bool onLedge(const MiniLeaves& m, int x, int y) {
    for (const MiniLedge& e : m.ledges)
        if (e.width > 0 && e.x <= x && x <= e.x + e.width && e.y - 3 <= y && y <= e.y + 3) return true;
    return false;
}

void miniUpdate(MiniLeaves& m) {
    // With lastIndex 0 not even leaf 0 moves. A leaf still waiting out its delay also skips the
    // landing and bottom checks.
    if (!m.lastIndex) return;
    for (int i = 0; i <= m.lastIndex; ++i) {
        MiniLeaf& l = m.leaf[i];
        if (l.delay > 0) {
            l.delay--;
            continue;
        }
        if (l.image) {
            if (l.x > m.maxX || l.x < m.minX) {
                miniRestart(m, i);
            } else if (l.landed) {
                if (--l.restCounter < 1) miniRestart(m, i);
            } else {
                // The table value counts as a fraction over 4096: amplitude 20 with an entry of
                // 2048 puts x 10 pixels right of baseX.
                l.x = (int)(((int64_t)l.amplitude * sinDeg(l.swingAngle) + (int64_t)l.baseX * 4096) >> 12);
                // This works out to fallAngle × fallRate / 360, so fallAngle 90 with fallRate 40
                // gives 10 pixels below baseY. fallAngle never wraps, so the drop keeps growing; a
                // negative fallRate makes the leaf rise instead.
                l.y = l.baseY + (int)(l.fallAngle * (3.14159265358979 / 180.0) * l.fallRate * 0.15915507);
                l.swingAngle += m.speed;
                l.fallAngle += m.speed;
                l.time++;
                // Only swingAngle wraps: with speed 3, the value after 180 is 3 again.
                if (l.swingAngle >= m.speed + 180) l.swingAngle = m.speed;
            }
        }
        if (!l.landed && onLedge(m, l.x, l.y)) l.landed = 1;
        if (l.y > 239) {
            if (m.enabled) miniRestart(m, i);
            else l.visible = 0;
        }
    }
}

void miniUpdate() { miniUpdate(theLeaves); }

// A leaf under the stylus is blown away: it rises slowly above the top edge
// and stays there until the leaves are restarted.
void miniTap(MiniLeaves& m, int key, int32_t point) {
    if (key != VK_STYLUS) return;
    int px = wndPointX(point), py = wndPointY(point);
    for (int i = 0; i <= m.lastIndex; ++i) {
        MiniLeaf& l = m.leaf[i];
        if (!l.image) continue;
        // A hit must lie strictly inside the image rectangle. Tapping a landed leaf shows no
        // effect, because landed leaves are not moved and a restart resets fallRate.
        if (l.x < px && px < l.x + l.image->width && l.y < py && py < l.y + l.image->height) l.fallRate = -2;
    }
}

void miniTap(int key, int32_t point) { miniTap(theLeaves, key, point); }

void miniDraw() {
    const MiniLeaves& m = theLeaves;
    if (!m.enabled || !m.lastIndex) return;
    for (int i = 0; i <= m.lastIndex; ++i) {
        const MiniLeaf& l = m.leaf[i];
        if (l.visible && l.image) grDrawSprite(l.x, l.y, l.image, l.time);
    }
}
