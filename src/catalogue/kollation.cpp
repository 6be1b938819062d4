#include "catalogue/kollation.h"
