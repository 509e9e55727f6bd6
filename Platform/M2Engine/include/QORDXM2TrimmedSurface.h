// The M2 face an import makes for an exchange trimmed surface (and the base of the M2 face of an
// exchange face).
#pragma once

#include "QORMMMFace.h"
#include "QORVar.h"

/// See QORMMMFace; keeps the exchange element it was made for.
class QORDXM2TrimmedSurface : public QORMMMFace {
public:
  /// A face for input (the exchange trimmed surface or face; may be null; the object holds a
  /// reference on it) on engine (which owns it) with the M2 identifier id (0: never found).
  QORDXM2TrimmedSurface(QORBaseUnknown* input, QORMMMEngine* engine, unsigned int id);
  ~QORDXM2TrimmedSurface() override;

  /// The exchange element the face was made for (held by the object; no reference added), or
  /// null.
  QORBaseUnknown* GetInputFace() const { return _input.Ptr(); }

private:
  QOR_var<QORBaseUnknown> _input;
};
