// Importer of an exchange instance (QORIExchangeDitto): its members, each through its own
// importer, placed by the instance's placement composed with the enclosing ones.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedElement.h"

class QORMathTransformation;

/// Makes no body of its own: the composed placement (the held one of an enclosing instance
/// multiplied by this instance's, this one applying first) goes to each member's importer
/// (SetTransfo), whose Create imports, moves and hands over the member. IsFeaturable is 0, so the
/// base Create makes no report entry for the instance.
///
/// A placement with a non-finite value or a rotation part whose determinant is below 1e-9 in
/// magnitude records status 6 against the instance and imports no member (a mirror is a valid
/// placement). A member instance or group that encloses itself, or one deeper than 64 levels,
/// is skipped with status 6 against that member. A member that is a body stands for its
/// elements. With IGES_DIRECT_WPX, curve, point and polyline members are skipped.
class PAXDREL_EXPORT QORPartImportedDitto : public QORPartImportedElement {
  QOR_DECLARE_CLASS(QORPartImportedDitto)
public:
  QORPartImportedDitto();
  ~QORPartImportedDitto() override;

  /// Imports the members; always null. Platform errors of a member are absorbed; others, and a
  /// platform error of the instance itself, are raised again (from this class's source).
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// 0: the members are imported as elements of their own.
  int IsFeaturable() override { return 0; }

  /// The composed placement of the last CreateInBrastin (owned by the importer), or null.
  const QORMathTransformation* GetComposedTransfo() const { return _ComposedTransfo; }

private:
  QORMathTransformation* _ComposedTransfo = nullptr;
};

PAXDREL_EXPORT QORIExchangeElement_var CreateImportedDittoInstance();
