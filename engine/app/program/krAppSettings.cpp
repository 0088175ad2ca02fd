#include "engine/app/program/krAppSettings.h"

krString applicationName(u"krEngine Application");
bool windowed = false;
bool openWindow = true;
int32_t warningLevel = 0;
int32_t resX = 0;
int32_t resY = 0;
