// The Python worker of the program, installed at start-up: the manager of python/PyManager.h, with the
// memory limit ("PythonMemoryLimitMB", 4096) and time limit ("PythonScriptTimeLimit", 300 s) of the
// settings' private section, and the start-up's setting of the Python home.
#pragma once

// Makes the worker the installed Python manager of the process and settles the Python home at the main
// window's call.
void InstallPythonWorker();
