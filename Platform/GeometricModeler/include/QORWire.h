// A wire: a 1-D domain of a body made of edges (a wire body's curves).
#pragma once

#include "QORDomain.h"

/// The cells of a wire are its edges in connection order (from one free end to the other for an
/// open chain; as stored when the edges do not form one chain), each with its orientation in the
/// wire: 1 when the wire runs along the edge, -1 against it. A face's wires are loops (QORLoop),
/// not domains.
class QORWire : public QORDomain {
  QOR_DECLARE_CLASS(QORWire)
public:
  ~QORWire() override;

  /// 1.
  int GetDimension() const override;

protected:
  QORWire();
};

/// The wire of the modeler, under its late type.
class QORCXWire : public QORWire {
  QOR_DECLARE_CLASS(QORCXWire)
public:
  QORCXWire();
  ~QORCXWire() override;
  /// QORKindWire.
  int GetKindCode() const override;
};

using QORWire_var = QOR_var<QORWire>;
