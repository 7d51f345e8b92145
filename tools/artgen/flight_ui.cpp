#include "generators.h"
namespace artgen {
void MakeFlightUi(Registry&) {}
}
