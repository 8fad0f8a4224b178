#pragma once

// The information text's style as the two settings `Infobold` and `Infoita`
// hold it. Only plain bold, plain italic and both are kept: a font with
// underline or strike-out is stored as plain.
struct InfoStyle {
    int bold = 0;
    int italic = 0;
};

inline InfoStyle infoStyleOf(bool bold, bool italic, bool underline, bool strikeOut)
{
    if (underline || strikeOut)
        return {};
    return {bold ? 1 : 0, italic ? 1 : 0};
}
