// The layer's warnings: a call refused for a bad argument (a handle that
// names nothing, a value out of range) returns as Windows returns, 0 or
// NULL or CLR_INVALID, and says nothing to the program. A developer who
// wants to hear it sets TICKWELL_WARN=<file> (or "-" for stderr): each such
// refusal appends one line "<ms since the epoch> warn <call>: <what>",
// written with one write(), so TICKWELL_TRACE may name the same file.
// Off, a refusal costs one comparison.
#pragma once

namespace win::kernel {

// Tells the warning channel that `call` refused an argument; `format` and
// what follows say which and why, as printf does.
void WarnBadArgument(const char* call, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Warnings go to `path` from now on ("-": stderr; null or empty: nowhere).
// The first warning opens TICKWELL_WARN's file when this was never called.
// The tests' library only (testhooks.cpp).
void OpenWarnings(const char* path);

} // namespace win::kernel
