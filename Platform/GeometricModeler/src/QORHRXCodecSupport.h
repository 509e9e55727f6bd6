// Helpers shared by the codecs of the modeler's kinds: kernel geometry and shapes as bytes, and
// the limits and point lists every kind writes.
#pragma once

#include "QORCrvLimits.h"
#include "QORHRXObjectCodec.h"
#include "QORSurLimits.h"

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <string>
#include <vector>

/// Kernel geometry in the kernel's binary form. A null handle is written as an empty byte string.
std::string QOREncodeCurve(const Handle(Geom_Curve) & curve);
std::string QOREncodeCurve2d(const Handle(Geom2d_Curve) & curve);
std::string QOREncodeSurface(const Handle(Geom_Surface) & surface);
std::string QOREncodeShape(const TopoDS_Shape& shape);
/// Read back; an empty string gives a null handle or shape. Bytes the kernel cannot read raise
/// the reader's error naming what.
Handle(Geom_Curve)
    QORDecodeCurve(QORHRXObjectReader& in, const std::string& bytes, const char* what);
Handle(Geom2d_Curve)
    QORDecodeCurve2d(QORHRXObjectReader& in, const std::string& bytes, const char* what);
Handle(Geom_Surface)
    QORDecodeSurface(QORHRXObjectReader& in, const std::string& bytes, const char* what);
TopoDS_Shape QORDecodeShape(QORHRXObjectReader& in, const std::string& bytes, const char* what);

void QORWriteLimits(QORHRXObjectWriter& out, const QORCrvLimits& limits);
QORCrvLimits QORReadLimits(QORHRXObjectReader& in);
void QORWriteLimits(QORHRXObjectWriter& out, const QORSurLimits& limits);
QORSurLimits QORReadSurLimits(QORHRXObjectReader& in);
void QORWritePoints(QORHRXObjectWriter& out, const std::vector<gp_Pnt>& points);
std::vector<gp_Pnt> QORReadPoints(QORHRXObjectReader& in);
void QORWritePoints2d(QORHRXObjectWriter& out, const std::vector<gp_Pnt2d>& points);
std::vector<gp_Pnt2d> QORReadPoints2d(QORHRXObjectReader& in);
/// A count that cannot exceed what the record can still hold, given bytesPerItem.
long QORReadCount(QORHRXObjectReader& in, const char* what, long bytesPerItem);
