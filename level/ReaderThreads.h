// How the reader gets the threads that expand its blocks: internal to the level layer and its
// tests, which put in a maker that fails the way std::thread does when the system has none.
#ifndef ORVANEL_LEVEL_READERTHREADS_H
#define ORVANEL_LEVEL_READERTHREADS_H

#include <cstdint>
#include <thread>

namespace levelthreads {

// Starts run(arg) on a thread of its own; throws std::system_error when none can be made.
using ThreadMaker = std::thread (*)(void (*run)(void*), void* arg);
extern ThreadMaker gMakeThread;

// A stream of fewer compressed bytes is expanded on the calling thread. Starting and joining a
// thread costs about 50 us; 2 KiB of stream inflates in 15 us (2:1 pages) to 300 us (150:1
// pages). Below this a thread mostly costs more than it saves, while the sample level's two page
// streams (2152 and 3469 bytes) still expand side by side, which keeps its load under a bare
// sequential inflate.
constexpr uint32_t kThreadedStreamBytes = 2048;

// Every stream's first output is inflated on the calling thread, and one that ends or fails
// within it gets no thread: the fuzzer's damaged streams fail there, whatever size they claim.
constexpr uint32_t kFirstOutputBytes = 4096;

}  // namespace levelthreads

#endif
