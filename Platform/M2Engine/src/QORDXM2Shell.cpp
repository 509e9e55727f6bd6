// The M2 shell of an exchange shell.
#include "QORDXM2Shell.h"

QORDXM2Shell::QORDXM2Shell(QORMMMEngine* engine, unsigned int id) : QORMMMShell(engine, id) {}

QORDXM2Shell::~QORDXM2Shell() = default;
