// The floor of a program's start: a C++ program that does nothing (the C++
// runtime loaded, as tesout's is). bench_startup sets tesout against it.
int main() { return 0; }
