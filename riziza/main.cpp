/*
 * Hands the process arguments to RizizaMain and returns its result as exit code.
 */
#include "riziza/rizizamain.h"

int main(int argc, char** argv) {
  return riziza::RizizaMain(argc, argv);
}
