#include "catalogue/textformen.h"
