#pragma once
// S("…"): a QString from a UTF-8 literal, for the German texts of the tests
// (umlauts, ß, €). The platform's helper, named in the global namespace, so
// that the tests of every module reach it without a using-declaration.
#include "platform/text/text.h"

using platform::S;
