// Drawing helpers shared by every art recipe: colours, canvases, soft shapes,
// blur for glows and shadows, and text in the DejaVu faces.
#pragma once
#include <cairo.h>
#include <cstdint>
#include <string>

struct Col {
    double r, g, b, a;
};
Col hex(uint32_t rgb, double a = 1.0);
Col mix(Col x, Col y, double t);
Col lighten(Col c, double t);  // toward white
Col darken(Col c, double t);   // toward black
Col withA(Col c, double a);

// A canvas is a cairo ARGB32 image with its context; destroyed by its owner.
struct Canvas {
    cairo_surface_t* s = nullptr;
    cairo_t* cr = nullptr;
    int w = 0, h = 0;
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    void clear();
};

void setCol(cairo_t* cr, Col c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Vertical linear gradient from top colour to bottom colour over [y0, y1].
void fillVGrad(cairo_t* cr, double y0, double y1, Col top, Col bottom, bool preserve = false);
// Radial gradient centred at (cx, cy), inner colour to outer colour.
void fillRGrad(cairo_t* cr, double cx, double cy, double r, Col inner, Col outer, bool preserve = false);
void strokeCol(cairo_t* cr, Col c, double width, bool preserve = false);

// Box blur (three passes approximate a Gaussian) of a whole ARGB32 surface.
void blur(cairo_surface_t* s, int radius);
// Paints src onto dst at (x, y) as a blurred shadow of the given colour.
void shadowOf(Canvas& dst, cairo_surface_t* src, double x, double y, int radius, Col c);

// Deterministic generator for scattered decoration (same step as the game's).
struct Rng {
    uint32_t seed;
    explicit Rng(uint32_t s) : seed(s) {}
    int next() {
        seed = seed * 214013u + 2531011u;
        return (int)((seed >> 16) & 0x7FFF);
    }
    double unit() { return next() / 32768.0; }
    double range(double a, double b) { return a + (b - a) * unit(); }
};

// Text drawn with a DejaVu face through cairo's FreeType backend.
enum Face { SANS_BOLD, SANS, SANS_COND_BOLD, SANS_COND, SERIF_BOLD };
std::string facePath(Face f);
void textPath(cairo_t* cr, Face f, double size, const std::string& s, double x, double y, int align);
double textWidth(cairo_t* cr, Face f, double size, const std::string& s);
// A title: outlined, filled with a vertical gradient, with a soft drop shadow.
void titleText(Canvas& c, Face f, double size, const std::string& s, double cx, double baseline,
               Col top, Col bottom, Col outline, double outlineW);
void doneFaces();
