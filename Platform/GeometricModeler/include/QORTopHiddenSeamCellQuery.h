// Whether the seams of closed faces are hidden from the cell queries of a container's bodies.
#pragma once

class QORGeoFactory;

class QORTopHiddenSeamCellQuery {
public:
  /// Switches the hidden-seam query on for container (null does nothing). Once on, it stays on
  /// for the container's life.
  static void SetActive(const QORGeoFactory* container);
  /// Whether SetActive was called for container.
  static bool IsActive(const QORGeoFactory* container);
  /// Forgets container (called when it goes away).
  static void Forget(const QORGeoFactory* container);
};
