#include "catalogue/laden.h"
