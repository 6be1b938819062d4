#include "catalogue/sortieren.h"
