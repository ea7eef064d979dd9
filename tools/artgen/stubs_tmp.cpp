#include "art.h"
void genBonuses() {}
void genEffects() {}
void genMiniLeaves() {}
void genHero() {}
void genUi() {}
