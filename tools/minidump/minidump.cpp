// The dump writer started by the crash handler.
int main() { return 0; }
