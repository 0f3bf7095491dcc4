#pragma once
// The number under which the program keeps its one database connection
// (platform::db), for the modules that read and write it.

namespace vendrana {

inline constexpr int kDb = 0;

} // namespace vendrana
