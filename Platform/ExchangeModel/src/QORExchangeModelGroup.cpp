// A group of elements of the exchange model.
#include "QORExchangeModelGroup.h"

#include "QORExchangeInterfaceTypes.h"
#include "QORExchangeModelLists.h"

// Collects members as handles and lists them on request.
QOR_IMPLEMENT_CLASS(QORExchangeModelGroup, QORClassPlain, QORExchangeModelElement, QORNullLateType,
                    "ExchangeModel")

QORExchangeModelGroup::QORExchangeModelGroup() = default;
QORExchangeModelGroup::~QORExchangeModelGroup() = default;

bool QORExchangeModelGroup::AddMember(QORBaseUnknown* member) {
  // A group can't be its own member; comparing GetImpl() finds this object even when it comes in
  // through another interface pointer. Duplicates are not looked for.
  if (!member || member->GetImpl() == this)
    return false;
  _members.emplace_back(member);
  return true;
}

QORListValQORBaseUnknown_var* QORExchangeModelGroup::EnumElements() {
  return QORExchangeModelLists::NewList<QORBaseUnknown>(_members);
}
