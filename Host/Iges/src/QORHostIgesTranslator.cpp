// The IGES translator.
#include "QORHostIgesTranslator.h"

#include "QORHostTranslation.h"

#include <IGESData_IGESModel.hxx>

bool QORHostIgesTranslator::Translate(const std::string& path, QORHostTranslation& translation) {
  translation.SetError(path + ": the IGES translator is not built yet");
  return false;
}

bool QORHostIgesTranslator::TranslateModel(const opencascade::handle<IGESData_IGESModel>&,
                                           QORHostTranslation& translation) {
  translation.SetError("the IGES translator is not built yet");
  return false;
}
