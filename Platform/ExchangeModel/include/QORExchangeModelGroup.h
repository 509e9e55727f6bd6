// A group of elements of the exchange model.
#pragma once

#include "QORExchangeInterfaceTypes.h"
#include "QORExchangeModelElement.h"

#include <vector>

/// A group of elements imported together (members of any kind). Answers QORIExchangeGroup.
class QORExchangeModelGroup : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelGroup)
public:
  QORExchangeModelGroup();
  ~QORExchangeModelGroup() override;

  /// Appends a member; false for a null member or the group itself.
  bool AddMember(QORBaseUnknown* member);
  int Count() const { return static_cast<int>(_members.size()); }

  /// A new list of the members (the caller owns and deletes it); null when it cannot be made.
  QORListValQORBaseUnknown_var* EnumElements();

private:
  std::vector<QORBaseUnknown_var> _members;
};
