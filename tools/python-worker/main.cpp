// The Python worker of the program: see src/python/embed/WorkerLoop.h.
#include "python/embed/WorkerLoop.h"

int main(int argc, char** argv) { return pyembed::RunWorker(argc, argv); }
