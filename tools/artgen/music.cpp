#include "generators.h"
namespace artgen {
void MakeMusic(Registry&) {}
}
