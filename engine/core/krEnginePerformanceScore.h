#pragma once
// The system's own assessment of the computer's performance, where the platform
// has one: -1 when it cannot be asked, 0 when it holds no valid assessment.
float QueryPerformanceScore();
