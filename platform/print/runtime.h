#pragma once
// The end routine of the programs.
namespace platform::print {

// Closes everything the platform layer holds: an opened named printer
// (without printing), a running print job (handed to the printer as it is),
// the printing fonts, every numbered window, menu, status bar, picture and
// font, every numbered file, and the database connections 0 to 63. The
// caller then ends the process (exit code 0). Calling it twice does no harm.
void ShutDownRuntime();

} // namespace platform::print
