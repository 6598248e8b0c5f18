// The program's entry point: everything happens in MainLoop.
#include "Client/processing/p_mainloop.h"

int main()
{
    return MainLoop();
}
