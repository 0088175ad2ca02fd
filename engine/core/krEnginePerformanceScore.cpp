#include "engine/core/krEnginePerformanceScore.h"

float QueryPerformanceScore()
{
    // No platform this engine runs on offers an assessment tool.
    return -1.0f;
}
