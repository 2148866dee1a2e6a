#include <cstdio>

int main() {
  std::puts("zelvo");
  return 0;
}
