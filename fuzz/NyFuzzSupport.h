#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a headless application object in a working
// folder of its own, the reading of the fuzzer's bytes as text, and the
// 100 ms bound on one input.
namespace NyFuzz {

// Makes the application object (offscreen, GLib kept out of the GUI thread,
// as in the program) and the trace log, in a fresh folder of its own, with
// tracing switched off; from then on any Qt warning ends the run. Call once,
// from LLVMFuzzerInitialize.
void start(int* argc, char*** argv);

// The first byte chooses how the rest is read: as UTF-8, or as raw UTF-16
// (so that lone surrogates and every other code unit can occur).
QString text(const uint8_t* data, size_t size);

// Ends the run with a report when one input took more than 100 ms of
// processor time: text from outside must never cost more than that.
class TimeBound
{
public:
    TimeBound();
    ~TimeBound();

private:
    double started;
};

// Ends the run with a report: a broken promise of the code under test.
[[noreturn]] void fail(const char* what);

// Ends the run with a report when a reader of the HTML, one that would load
// whatever it is asked for, is asked for a resource that is not one of the
// program's smiley pictures: a clean text names no other.
void checkNamesOnlySmileys(const QString& html);

}
