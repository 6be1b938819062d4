#include "catalogue/profil.h"
