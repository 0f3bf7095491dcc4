#include "platform/os/program_end.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void EndProgram(int code)
{
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    std::exit(code);
#else
    std::_Exit(code);
#endif
}

} // namespace platform
