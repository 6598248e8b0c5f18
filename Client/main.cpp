// The program's entry point: everything happens in MainLoop.
#include "Client/processing/p_mainloop.h"
#include "platform/win32/w32_process.h"

int main(int, char** argv)
{
    W32_TuneHeapForLargeBlocks(argv);
    return MainLoop();
}
