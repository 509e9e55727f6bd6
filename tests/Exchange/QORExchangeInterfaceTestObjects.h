// Small implementations answering exchange interfaces through their TIEs, for the interface tests.
#pragma once

#include "QORIExchangeFace.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangePlane.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORUnicodeString.h"

#include <string>
#include <vector>

/// A plane answering QORIExchangeSurface and QORIExchangePlane (plain TIEs). Each operation
/// records its name in calls.
class QORTestExchangePlane : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestExchangePlane)
public:
  HRESULT GetNormal(int count, const double* uv, double* normal);
  HRESULT GetTangents(int count, const double* uv, double* tangentU, double* tangentV);
  HRESULT GetSurfaceType(IID* type);
  HRESULT GetParamRangeRect(double* low, double* high, QORBaseUnknown_var face);
  HRESULT GetPointAtParam(int count, const double* uv, double* points);
  HRESULT GetPlaneData(double* origin, double* normal, QORBaseUnknown_var face);

  std::vector<std::string> calls;
};

/// A face answering QORIExchangeFace (plain TIE) and QORIExchangeProperty (reused TIE). Each
/// operation records its name (overloads with their argument kind) in calls.
class QORTestExchangeFace : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestExchangeFace)
public:
  QORListValQORIExchangeLoop_var* EnumLoops();
  QORIExchangeSurface_var GetSurface();
  int IsParamReversed();
  HRESULT GetGeometricProperties(double& area);

  HRESULT GetName(QORUnicodeString& name);
  HRESULT GetColor(double& red, double& green, double& blue);
  short IsShow();
  HRESULT GetType(QORUnicodeString* type);
  HRESULT GetType(short* type);
  char* GetInfo();
  HRESULT GetId(int* id);
  int GetLayerValue();
  HRESULT GetElemTypeValue(int& type);
  HRESULT GetElemWidthValue(double& width);

  std::vector<std::string> calls;
};

/// Registers the test classes and their TIE creators once.
void QORRegisterExchangeTestObjects();
