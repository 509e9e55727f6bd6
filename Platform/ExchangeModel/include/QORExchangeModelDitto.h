// An instance (ditto) of elements of the exchange model.
#pragma once

#include "QORExchangeInterfaceTypes.h"
#include "QORExchangeModelElement.h"

#include <vector>

/// An instance: members placed by the element's transformation, which is the identity until set
/// (so a ditto always answers QORIExchangeTransformation as well). Answers QORIExchangeDitto.
class QORExchangeModelDitto : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelDitto)
public:
  QORExchangeModelDitto();
  ~QORExchangeModelDitto() override;

  /// Appends a member; false for a null member or the ditto itself.
  bool AddMember(QORBaseUnknown* member);
  int Count() const { return static_cast<int>(_members.size()); }
  /// Drops every member (how a reader breaks a cycle of instances it built).
  void ClearMembers() { _members.clear(); }
  /// The i-th (1-based) member; null out of range.
  QORBaseUnknown* Member(int i) const {
    return i >= 1 && i <= Count() ? _members[i - 1].Ptr() : nullptr;
  }

  /// A new list of the members (the caller owns and deletes it); null when it cannot be made.
  QORListValQORBaseUnknown_var* EnumElements();
  /// Writes the rotation (9 doubles, row by row) and the translation; auxiliary (may be null) is
  /// left unwritten. S_OK; E_INVALIDARG for null rotation or translation, E_FAIL once the
  /// transformation was cleared.
  HRESULT GetTransformation(double* rotation, double* translation, double* auxiliary);
  using QORExchangeModelElement::GetTransformation;

private:
  std::vector<QORBaseUnknown_var> _members;
};
