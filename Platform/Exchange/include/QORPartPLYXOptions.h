// Default general options of an exchange: installed when the host gave none; no query has a value.
#pragma once

#include "QORDXExchangeOptions.h"

/// The options a document installs (QORDXSetOptions) when QORDXGetOptions gives none. Every query
/// answers "no value" (E_FAIL, FullTopoMode included) until something is set through the setters
/// of QORDXExchangeOptions, so each caller keeps the value it preset.
class QORPartPLYXOptions : public QORDXExchangeOptions {
  QOR_DECLARE_CLASS(QORPartPLYXOptions)
public:
  QORPartPLYXOptions();
  ~QORPartPLYXOptions() override;
};
