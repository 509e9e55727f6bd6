// Default general options of an exchange.
#include "QORPartPLYXOptions.h"

QOR_IMPLEMENT_CLASS(QORPartPLYXOptions, QORClassPlain, QORDXExchangeOptions, QORNullLateType,
                    "Exchange")

QORPartPLYXOptions::QORPartPLYXOptions() = default;
QORPartPLYXOptions::~QORPartPLYXOptions() = default;
