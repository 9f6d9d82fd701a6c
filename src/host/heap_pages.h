#pragma once

namespace plotwright::host {

// Lets the kernel back the heap the start fills with 2 MB pages where it offers them on request
// (Linux's transparent huge pages in "madvise" mode, the common default). Building the window
// touches tens of megabytes of fresh heap, and every 4 KB page of it is a fault: a third of the
// start's CPU time on a virtual machine. Call first thing in main, before any thread starts.
// Does nothing elsewhere.
void useLargeHeapPages();

}  // namespace plotwright::host
