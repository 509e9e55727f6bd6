// Validation properties of an imported shell: measured on the body made, compared with the
// sender's and reported.
#include "QORPartImportedShell.h"

// The measurement is not built yet: the values stay unmeasured (area -1.0), and an unmeasured
// shell reports no validation values.

void QORPartImportedShell::FillGeometricProperties(QORBody* /*body*/) {}

void QORPartImportedShell::ReportValidationProperties(QORBaseUnknown_var& /*input*/) {}
