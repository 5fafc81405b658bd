// Everything the program may call of its platform.
#pragma once

#include "win/types.h"
#include "win/kernel/kernel.h"
#include "win/gdi/gdi.h"
#include "win/user/user.h"
