/*
 * Process entry point: the result of CK614App::Main becomes the exit code.
 */
#include "app/startup/K614App.h"

int main(int argc, char** argv) { return CK614App::Main(argc, argv); }
