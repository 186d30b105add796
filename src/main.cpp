#include <cstdio>

int main() {
  std::puts("book: the engine is being built");
  return 0;
}
