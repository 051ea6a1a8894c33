// The floor of a command-line process: a C++ program linked like karbex-cli that does nothing.
#include <iostream>

int main() { return std::cout.good() ? 0 : 1; }
