#pragma once
// Checks of what a user without the superuser's rights meets: a
// write-protected file is writable for root, so a test run as root makes
// the check in a child process that has given its rights up.
#include <functional>

namespace testsupport {

// Runs `check` as a user without the superuser's right to write any file
// (in a child process when this one is the superuser); its outcome.
bool AsOrdinaryUser(const std::function<bool()>& check);

} // namespace testsupport
