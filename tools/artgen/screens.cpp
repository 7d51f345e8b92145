#include "generators.h"
namespace artgen {
void MakeScreens(Registry&) {}
}
