#include "generators.h"
namespace artgen {
void MakeSounds(Registry&) {}
}
