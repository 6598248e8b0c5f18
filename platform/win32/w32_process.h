#pragma once
// How the process starts.

// Large heap blocks (a texture being loaded, the image decoders' working
// memory, the GL driver's copies of it) are asked for with the hint for huge
// pages. Where a page fault is costly, as in many virtual machines, a large
// texture otherwise spends most of its load time faulting in 4 KiB pages.
// The C library reads this setting only when a process starts, so the first
// call starts the program again in place (same process, same arguments) with
// it set; where that cannot be done, or the setting was given already (to
// either value), the call returns and the program goes on as it is.
void W32_TuneHeapForLargeBlocks(char** argv);
