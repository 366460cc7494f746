#pragma once

namespace bench {

// How many times the program has called operator new so far. Linking this in replaces the
// program's operator new and delete with counting ones, so a benchmark can show that a frame
// allocates nothing.
long long AllocationCount();

}  // namespace bench
