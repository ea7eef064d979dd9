#include "art.h"
void genMiniLeaves() {}
void genHero() {}
void genUi() {}
