#pragma once
// S("…"): a QString from a UTF-8 literal, for the German texts of the tests
// (umlauts, ß, €). It lives in the global namespace, so that the tests of
// every module reach it without a using-declaration.
#include <QString>

inline QString S(const char* text)
{
    return QString::fromUtf8(text);
}
