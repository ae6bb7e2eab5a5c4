#include "game/menus/EnableDisableHandler.h"

// The relay is all in its header; this file keeps the one-class-per-pair layout.
