// External mapping of the exchange framework: the host names input elements whose resulting
// modeler cells it wants, and the import hands it those cells.
#pragma once

#include "QORSystemTypes.h"
#include "QORVar.h"

#include <map>
#include <mutex>
#include <vector>

/// The mapping is the host's: it installs one with SetActiveExternalMapping, and the import
/// hands cells over only while GetActiveExternalMapping gives one.
class QORDXExternalMapping {
public:
  QORDXExternalMapping();
  virtual ~QORDXExternalMapping();
  QORDXExternalMapping(const QORDXExternalMapping&) = delete;
  QORDXExternalMapping& operator=(const QORDXExternalMapping&) = delete;

  /// The installed mapping, or null.
  static QORDXExternalMapping* GetActiveExternalMapping();
  /// Installs mapping (null removes it); returns the one replaced. It stays its owner's.
  static QORDXExternalMapping* SetActiveExternalMapping(QORDXExternalMapping* mapping);

  /// Asks for the cells of input element id.
  void AddMappedId(int id);
  /// 1 when id was asked for, else 0.
  virtual int IsMapped(int id) const;
  /// Hands the cells that element id became: count pointers from cells (null entries skipped),
  /// appended to those already handed; the mapping keeps a reference on each. E_INVALIDARG for
  /// a negative count or a null array with a positive count; S_FALSE (nothing kept) for an id
  /// that was not asked for.
  virtual HRESULT AddMappedToElemSubEntity(int id, int count, QORBaseUnknown* const* cells);
  /// The cells handed for id, in order.
  std::vector<QORBaseUnknown_var> GetMappedCells(int id) const;
  /// Forgets the ids and the cells.
  void Clear();

private:
  mutable std::mutex _mutex;
  std::map<int, std::vector<QORBaseUnknown_var>> _cells;
};
