/*
 * Hands out the one installed desktop interface through a plain, non-owning pointer.
 */
#include "platform/plattform.h"

#include <QtGlobal>

namespace {
Plattform *g_plattform = nullptr;
}

Plattform &plattform()
{
    Q_ASSERT_X(g_plattform, "plattform()", "no Plattform installed");
    return *g_plattform;
}

void setzePlattform(Plattform *p)
{
    g_plattform = p;
}
