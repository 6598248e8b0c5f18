#pragma once
// The whole life of the program: start-up, the frame loop, and the end.
int MainLoop();
