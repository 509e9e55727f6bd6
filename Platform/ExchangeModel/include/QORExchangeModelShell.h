// A shell of the exchange model.
#pragma once

#include "QORExchangeInterfaceTypes.h"
#include "QORExchangeModelFace.h"
#include "QORVar.h"

#include <memory>
#include <vector>

class QORRawCollint;

/// A shell of faces, each used with an orientation: 1 when the face's normal (its surface's,
/// turned by IsParamReversed) points out of the shell, -1 when it points in. A shell is reversed
/// when it bounds a void. It is closed when set so, or, unless set, when every edge of its faces'
/// loops is used exactly twice. Answers QORIExchangeShell, and QORIExchangeJoinedShell as well: its
/// elements are its faces, its sewing tolerance the one the translator gives (the file's).
class QORExchangeModelShell : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelShell)
public:
  QORExchangeModelShell();
  ~QORExchangeModelShell() override;

  /// Appends a face with its orientation (1 or -1); false for a null face or another value.
  bool AddFace(QORExchangeModelFace* face, int orientation = 1);
  void SetReversed(bool reversed) { _reversed = reversed; }
  /// Sets whether the shell is closed, instead of finding it from its edges.
  void SetClosed(bool closed);
  /// The sewing tolerance the shell answers as a joined shell; false, unchanged, for a negative
  /// or non-finite value.
  bool SetTolerance(float tolerance);

  int FaceCount() const { return static_cast<int>(_faces.size()); }
  /// The i-th face (1-based), null outside 1..FaceCount().
  QORExchangeModelFace* Face(int i) const;
  /// The i-th face's orientation (1-based), 0 outside 1..FaceCount().
  int Orientation(int i) const;
  /// The closed flag set, else whether every edge of the faces' loops is used exactly twice.
  bool Closed() const;
  /// Sums over the faces with the normals made outward: area, area-weighted centre and the flux
  /// and square terms of QORExchangeModelFaceMoments. false when a face cannot be integrated.
  bool Moments(double& area, QORMathVector& first, double& flux, QORMathVector& square) const;
  /// The volume the closed shell encloses, by the divergence theorem (a third of the outward
  /// flux of the position through its faces): positive when the faces, turned by their
  /// orientations and senses, point out of the region they enclose, negative when they point
  /// in (a void's shell). false, volume untouched, when the shell is not closed or a face cannot
  /// be integrated.
  bool EnclosedVolume(double& volume) const;

  // --- QORIExchangeShell ---

  /// A new list of the faces (the caller owns and deletes it); null when it cannot be made.
  /// Remembers the orientations GetFacesOrientations hands out.
  QORListValQORIExchangeFace_var* EnumFaces();
  /// Sets orientations to the shell's own list (1 or -1 per face of the last EnumFaces; the shell
  /// keeps and deletes it): S_OK; S_FALSE, untouched, before any EnumFaces.
  HRESULT GetFacesOrientations(QORRawCollint*& orientations);
  /// S_OK when reversed, else E_FAIL.
  HRESULT IsReversed();
  /// S_OK when closed, else E_FAIL.
  HRESULT IsClosed();
  /// Writes the area-weighted centre and the area: S_OK when the area is positive; S_FALSE with
  /// nothing written when it is not or cannot be computed; E_INVALIDARG for a null centre.
  HRESULT GetGeometricProperties(double* centre, double& area);

  // --- QORIExchangeJoinedShell ---

  /// A new list of the faces, as QORIExchangeFace handles in EnumFaces order (the caller owns and
  /// deletes it); null when it cannot be made.
  QORListValQORBaseUnknown_var* EnumElements();
  /// The sewing tolerance (0 unless set).
  float GetTolerance();

private:
  std::vector<QOR_var<QORExchangeModelFace>> _faces;
  std::vector<int> _orientations;
  bool _reversed = false;
  int _closed = -1; // -1 found from the edges
  float _tolerance = 0.0f;
  std::unique_ptr<QORRawCollint> _enumerated;
};
