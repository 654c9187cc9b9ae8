#include <cstdio>
int main() { std::puts("kickstand"); return 0; }
