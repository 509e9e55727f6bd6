// The STEP translator: a STEP file into an exchange input document.
#pragma once

#include "QORHostTranslator.h"

#include <Standard_Handle.hxx>

class StepData_StepModel;

/// Parses the file with the kernel's STEP parser (the data section into the kernel's STEP model)
/// and maps each instance from its raw parameters to exchange elements.
class QORHostStepTranslator : public QORHostTranslator {
public:
  const char* Format() const override { return "STEP"; }
  bool Translate(const std::string& path, QORHostTranslation& translation) override;
  /// Maps a STEP model already parsed (the fuzz target corrupts instance fields between the parse
  /// and the mapping): true when a document was made. A null model gives false with an error.
  bool TranslateModel(const opencascade::handle<StepData_StepModel>& model,
                      QORHostTranslation& translation);
};
