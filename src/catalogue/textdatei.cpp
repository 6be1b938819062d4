#include "catalogue/textdatei.h"
