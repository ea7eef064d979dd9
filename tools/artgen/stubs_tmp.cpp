/*
 * Defines a genUi that takes no arguments and does nothing.
 */
#include "art.h"
void genUi() {}
