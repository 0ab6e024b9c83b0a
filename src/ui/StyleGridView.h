#pragma once

// The grid view now lives with its gesture layers in ui/grid/; this name stays until the window and
// its tests include the new place.
#include "ui/grid/StyleGridView.h"
