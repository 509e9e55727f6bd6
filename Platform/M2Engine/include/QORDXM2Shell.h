// The M2 shell an import makes for an exchange shell.
#pragma once

#include "QORMMMShell.h"

/// See QORMMMShell.
class QORDXM2Shell : public QORMMMShell {
public:
  /// A shell on engine (which owns it) with the M2 identifier id (0: never found).
  QORDXM2Shell(QORMMMEngine* engine, unsigned int id);
  ~QORDXM2Shell() override;
};
