// The one file the shared precompiled header of the tests is made with
// (support/test_pch.h); it holds nothing of its own.
namespace {
[[maybe_unused]] int unused_test_pch = 0;
}
