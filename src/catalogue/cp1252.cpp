#include "catalogue/cp1252.h"
