#pragma once

// TESSARK_CHECK(rule) states a rule of the code that no input may break. The sanitizer build
// stops at a broken one and names it; any other build compiles the rule but never runs it.

#if defined(TESSARK_CHECKS)
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void TessarkCheckFailed(const char* rule, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: broken rule: %s\n", file, line, rule);
    std::abort();
}

#define TESSARK_CHECK(rule) ((rule) ? void(0) : TessarkCheckFailed(#rule, __FILE__, __LINE__))
#else
#define TESSARK_CHECK(rule) ((void)sizeof(bool(rule)))
#endif
