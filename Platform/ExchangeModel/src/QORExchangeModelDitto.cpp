// An instance (ditto) of elements of the exchange model.
#include "QORExchangeModelDitto.h"

#include "QORExchangeInterfaceTypes.h"
#include "QORExchangeModelLists.h"

// Groups elements under one transformation, so that a reader can place the members as a unit.
// Members are collected by AddMember and listed by EnumElements, while the transformation is kept
// in the element base.
QOR_IMPLEMENT_CLASS(QORExchangeModelDitto, QORClassPlain, QORExchangeModelElement, QORNullLateType,
                    "ExchangeModel")

QORExchangeModelDitto::QORExchangeModelDitto() {
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double none[3] = {0, 0, 0};
  // Starting from the identity means a new ditto already has a transformation, so
  // GetTransformation succeeds even if nobody sets one.
  SetTransformation(identity, none);
}

QORExchangeModelDitto::~QORExchangeModelDitto() = default;

bool QORExchangeModelDitto::AddMember(QORBaseUnknown* member) {
  // Comparing implementations rather than interface pointers catches the ditto being added to
  // itself through another of its interfaces.
  if (!member || member->GetImpl() == this)
    return false;
  _members.emplace_back(member);
  return true;
}

QORListValQORBaseUnknown_var* QORExchangeModelDitto::EnumElements() {
  return QORExchangeModelLists::NewList<QORBaseUnknown>(_members);
}

HRESULT QORExchangeModelDitto::GetTransformation(double* rotation, double* translation, double*) {
  return QORExchangeModelElement::GetTransformation(rotation, translation);
}
