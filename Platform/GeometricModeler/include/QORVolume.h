// A volume: a 3-D cell of a body (a solid), bounded by shells.
#pragma once

#include "QORCell.h"

class QORShell;

/// The domains of a volume are the shells that bound it (the outer one first as the kernel keeps
/// them), each with its orientation in the volume.
class QORVolume : public QORCell {
  QOR_DECLARE_CLASS(QORVolume)
public:
  ~QORVolume() override;

  /// 3.
  int GetDimension() const override;
  /// Number of bounding shells; 0 when detached.
  int GetNumberOfDomains() const;
  /// Shell i (1-based; not referenced, held by the body) and its orientation in the volume when
  /// orientation is not null; null (orientation 0) for i out of range or when detached.
  QORShell* GetDomain(int i, short* orientation = nullptr) const;
  /// Whether every bounding shell is closed (false for a volume without shells or detached).
  bool IsClosed() const;
  /// Gives a volume that QORBody::CreateVolume made (awaiting completion) the shell (of any body
  /// of the container, as that body uses it) with the shell's role (QORShell::GetOrientation).
  /// The mode is accepted for compatibility. False (nothing changed) for null, a detached shell,
  /// a volume not awaiting completion, or a shell already given.
  bool AddShell(QORShell* shell, int mode = 10);

protected:
  QORVolume();
};

/// The volume of the modeler, under its late type.
class QORCXVolume : public QORVolume {
  QOR_DECLARE_CLASS(QORCXVolume)
public:
  QORCXVolume();
  ~QORCXVolume() override;
  /// QORKindVolume.
  int GetKindCode() const override;
};

using QORVolume_var = QOR_var<QORVolume>;
