// The IGES translator: an IGES file into an exchange input document.
#pragma once

#include "QORHostTranslator.h"

#include <Standard_Handle.hxx>

class IGESData_IGESModel;

/// Parses the file with the kernel's IGES parser (the directory and parameter sections into the
/// kernel's IGES model) and maps each entity from its raw parameters to exchange elements.
class QORHostIgesTranslator : public QORHostTranslator {
public:
  const char* Format() const override { return "IGES"; }
  bool Translate(const std::string& path, QORHostTranslation& translation) override;
  /// Maps an IGES model already parsed (the fuzz target corrupts entity fields between the parse
  /// and the mapping): true when a document was made. A null model gives false with an error.
  bool TranslateModel(const opencascade::handle<IGESData_IGESModel>& model,
                      QORHostTranslation& translation);
};
