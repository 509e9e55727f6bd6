// The STEP translator.
#include "QORHostStepTranslator.h"

#include "QORHostTranslation.h"

#include <StepData_StepModel.hxx>

bool QORHostStepTranslator::Translate(const std::string& path, QORHostTranslation& translation) {
  translation.SetError(path + ": the STEP translator is not built yet");
  return false;
}

bool QORHostStepTranslator::TranslateModel(const opencascade::handle<StepData_StepModel>&,
                                           QORHostTranslation& translation) {
  translation.SetError("the STEP translator is not built yet");
  return false;
}
