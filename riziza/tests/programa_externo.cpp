// A program the sale's tests start: it writes its folder and each argument, one per line, into
// "recebido.txt" of its folder; with the single argument "espera" it waits for input that never comes.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "espera") == 0) {
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
  }
  std::FILE* f = std::fopen("recebido.txt", "w");
  if (!f) return 2;
  char pasta[4096];
  std::fprintf(f, "%s\n", ::getcwd(pasta, sizeof pasta) ? pasta : "");
  for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  std::fclose(f);
  return 7;
}
