// Homogenisation of free-form NURBS curves: several multi-forms brought in place to one degree and
// one knot vector, each keeping its geometry.
#pragma once

class QORFrFNurbsBipar;
class QORFrFNurbsMultiForm;

/// Made on an array of multi-forms (not owned; they must outlive the operator), Compute makes
/// them compatible in place: every curve of every form gets the highest degree among them
/// (degree elevation) and the union of their knots on the first form's parameter range (knot
/// insertion after a linear map of each range onto it), as QORFrFNurbsMultiForm::MakeCompatible
/// does. The geometry of each curve is unchanged (a form whose range differs from the first's
/// runs at another speed along the same curve). The bipar array, its count, the integer array and
/// the skill are accepted for compatibility and not used.
class QORFrFHomogenization {
public:
  QORFrFHomogenization(QORFrFNurbsMultiForm** forms, int count, QORFrFNurbsBipar** bipars = nullptr,
                       int nbBipars = 0, int* reserved = nullptr, int skill = 0);
  ~QORFrFHomogenization();
  QORFrFHomogenization(const QORFrFHomogenization&) = delete;
  QORFrFHomogenization& operator=(const QORFrFHomogenization&) = delete;

  /// Runs the homogenisation (mode 1; any other mode is taken as 1). Answers 0 on success; 1 for
  /// no form, a null or invalid form or forms of different dimensions; 2 when the kernel refuses
  /// (the forms are then unchanged).
  int Compute(int mode = 1);
  /// The common degree after a successful Compute; 0 before or after a failure.
  int GetDegree() const { return _degree; }

private:
  QORFrFNurbsMultiForm** _forms;
  int _count;
  int _degree = 0;
};
