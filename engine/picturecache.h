// Where the build's artwork list (tools/artlist_main.cpp) finds the pictures'
// helpers; they live in engine/pictures.h.
#pragma once

#include "engine/pictures.h"
