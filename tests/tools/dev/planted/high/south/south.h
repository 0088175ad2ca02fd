#pragma once
#include "high/north/north.h"
