#include "catalogue/sicheresschreiben.h"
