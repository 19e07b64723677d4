// SPDX-License-Identifier: BSD-3-Clause
// The few POSIX calls the tests use, for the Windows build of the tests
// (force-included there by tests/CMakeLists.txt; elsewhere unused).
#pragma once

#if defined(_WIN32)
#include <cstdlib>

inline int setenv(const char* name, const char* value, int /*overwrite*/)
{
    return _putenv_s(name, value);
}

inline int unsetenv(const char* name)
{
    return _putenv_s(name, "");
}
#endif
