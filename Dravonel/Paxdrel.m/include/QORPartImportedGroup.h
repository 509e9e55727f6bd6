// Importer of an exchange group (QORIExchangeGroup): its members, each through its own importer,
// gathered into a named selection set of the document in full-topology mode.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedElement.h"
#include "QORUnicodeString.h"

class QORExchangeErr;

/// Makes no body of its own (IsFeaturable 0: no report entry for the group). Every member is
/// imported through its own importer; in full-topology mode (the options' FullTopoMode 1) a
/// member is imported only when it was not created yet, and, when the options allow groups, the
/// members created are added to a selection set named after the group ("DE_<identifier>" for a
/// group without name, "Group" when neither can be read). A member without importer records
/// status 4 against the group. Instances and groups that enclose themselves or nest deeper than
/// 64 levels are skipped with status 6 against the member; a member body stands for its elements.
class PAXDREL_EXPORT QORPartImportedGroup : public QORPartImportedElement {
  QOR_DECLARE_CLASS(QORPartImportedGroup)
public:
  /// Takes the exchange framework's message sink of the moment for the group's messages.
  QORPartImportedGroup();
  ~QORPartImportedGroup() override;

  /// Imports the members; always null. Platform errors of a member are absorbed; a platform error
  /// of the group itself sends "QORPartImportedGroup.Error.ExcGroup" (from message level 2) and
  /// is raised again from this class's source.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// 0: the members are imported as elements of their own.
  int IsFeaturable() override { return 0; }

  /// The name of the group's selection set: the property's name, else "DE_<identifier>", else
  /// "Group" (also for a null property).
  static QORUnicodeString GroupName(QORIExchangeProperty* property);

private:
  QORExchangeErr* _GroupErr = nullptr;
};

PAXDREL_EXPORT QORIExchangeElement_var CreateImportedGroupInstance();
