// One anomaly the healing component found: what, on which cells, with which measures.
#pragma once

#include "QORBaseUnknown.h"
#include "QORListVal.h"
#include "QORUnicodeString.h"

#include <string>
#include <vector>

class QORRawColldouble;

/// An anomaly of a check, answering QORIExchangeHealingReport (TIE): its kind ("Vertex.GapXYZ",
/// "Edge.GapXYZ", ...), the persistent tags of the cells concerned, its measured values
/// (numbered from 1 for the reader) and the input identifier the caller gives it.
class PLYXHealingAnomaly : public QORBaseUnknown {
  QOR_DECLARE_CLASS(PLYXHealingAnomaly)
public:
  /// A new anomaly with one creation reference (null when it cannot be allocated); its interface
  /// is entered in the dictionary on the first call.
  static PLYXHealingAnomaly* Make(const char* kind, std::vector<QORLONG32> ids,
                                  std::vector<double> values);

  /// Writes the kind; S_OK.
  HRESULT GetAnomalyType(QORUnicodeString& type);
  /// Appends the cells' tags; S_OK.
  HRESULT GetHRXElementIds(QORListValQORLONG32& ids);
  /// Appends the values; S_OK.
  HRESULT GetValues(QORRawColldouble& values);
  /// Keeps the input identifier given (-1 when none was found); S_OK.
  HRESULT SetInputElementId(int& id);

  /// The kind, the tags, the values and the input identifier (-1 until one is given).
  const std::string& Kind() const { return _kind; }
  const std::vector<QORLONG32>& Ids() const { return _ids; }
  const std::vector<double>& Values() const { return _values; }
  int InputId() const { return _inputId; }

private:
  std::string _kind;
  std::vector<QORLONG32> _ids;
  std::vector<double> _values;
  int _inputId = -1;
};
