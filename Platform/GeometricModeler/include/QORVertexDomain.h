// A vertex domain: a 0-D domain of a body holding one free vertex (a point body).
#pragma once

#include "QORDomain.h"

/// The one cell of a vertex domain is its vertex (QORVertex). It cannot be edited.
class QORVertexDomain : public QORDomain {
  QOR_DECLARE_CLASS(QORVertexDomain)
public:
  QORVertexDomain();
  ~QORVertexDomain() override;

  /// 0.
  int GetDimension() const override;
  /// QORKindVertexDomain.
  int GetKindCode() const override;
};

using QORVertexDomain_var = QOR_var<QORVertexDomain>;
