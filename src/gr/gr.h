// Everything the graphics subsystem offers.
#pragma once
#include "gr/sprite.h"
#include "gr/blit.h"
#include "gr/font.h"
#include "gr/screen.h"
