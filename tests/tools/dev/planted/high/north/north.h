#pragma once
#include "high/south/south.h"
