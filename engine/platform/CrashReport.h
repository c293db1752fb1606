#pragma once
// A last word from a host process that dies on a fatal signal: which signal, and the return
// addresses of the thread that got it, written to stderr before the signal takes its usual
// course (the exit status and any core dump stay what they would have been). The frames read
// "module(symbol+offset) [address]" or "module(+offset)"; `addr2line -e module offset` turns
// the second form into a source line.
//
// Builds with AddressSanitizer keep the sanitizer's own, better report: there this does
// nothing.

namespace engine {

// Installs the handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, once per process.
// `program` names the process in the report.
void installCrashReport(const char* program);

}  // namespace engine
