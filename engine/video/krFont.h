#pragma once
// A font that text is drawn with. The engine keeps the first one loaded as its
// default font and deletes it when it releases its devices.
class krFont
{
public:
    virtual ~krFont() = default;
};
