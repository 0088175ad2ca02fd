#pragma once
// Set by the reflection renderer for as long as it draws a reflection: world
// objects far from the camera stay out of reflections meanwhile. Main thread.
inline bool ReflectionPassActive = false;
