// The exchange document of the late type "VRAX": a root container loaded from a ".VRAX" file for
// export, or made empty for an import and written to a ".VRAX" file when it is closed.
#pragma once

#include "PaxdrelExport.h"
#include "QORExchangeForward.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORIExchangeBoundaryRepresentation.h"
#include "QORIExchangeInputDocument.h"
#include "QORIExchangeInterface.h"
#include "QORIExchangeOutputDocument.h"
#include "QORIExchangeRepresentation.h"
#include "QORIHRXObject.h"
#include "QORPartInterface.h"

class QORHashTabPLYXPropertiesFromY7;

/// One object answers the five document interfaces of the exchange framework for the late type
/// "VRAX": QORIExchangeInterface, QORIExchangeInputDocument, QORIExchangeOutputDocument,
/// QORIExchangeRepresentation and QORIExchangeBoundaryRepresentation. The object modeler makes it
/// through the TIE creators below (QORCreateLateTypeObject("VRAX", ...)); a new document holds its
/// creation reference, which the first TIE takes over.
///
/// Output road: Initialize, InitializeAsOutput(name) (an empty root container of resolution
/// 0.001; the output file is name + ".VRAX"), the import, then Close, which writes the file once.
/// Input road: LoadInputFile or InitializeAsInput, then the representation and its bodies; Close
/// of an input document frees the working objects and writes nothing.
///
/// The document owns its PLYX properties table and the records in it, the created-bodies list,
/// the final container re-read from the written objects and its object list, and one reference on
/// the external handler. Virtual operations follow those of QORPartInterface, in the order below.
class PAXDREL_EXPORT QORVRAXInterface : public QORPartInterface {
  QOR_DECLARE_CLASS(QORVRAXInterface)
public:
  /// Resolution of the root container of an output document.
  static constexpr double kRootContainerTolerance = 0.001;
  /// VRAX version written when the import-geometry options give none.
  static constexpr int kDefaultVRAXVersion = 999;

  QORVRAXInterface();
  ~QORVRAXInterface() override;
  QORVRAXInterface(const QORVRAXInterface&) = delete;
  QORVRAXInterface& operator=(const QORVRAXInterface&) = delete;

  // --- Document operations of QORPartInterface that this document answers itself -------------
  /// Installs a QORPartPLYXOptions (kept by the document, installed with QORDXSetOptions) when
  /// the framework has no options object. S_OK in every case.
  HRESULT Initialize() override;
  /// The import loop belongs to the importers' side of the module and is not offered yet:
  /// answers as the document engine does (E_NOINTERFACE).
  HRESULT Import(QORIExchangeInputDocument* input) override;
  using QORPartInterface::InitializeAsInput;
  /// Keeps document (not referenced) and loads its storage name as the input file. E_FAIL for a
  /// null document or a file the modeler cannot load; S_OK once the load returned.
  HRESULT InitializeAsInput(QORDocument* document) override;
  /// Loads the file name + "." + extension (which becomes the document name). S_OK when the
  /// document then holds a container; E_FAIL when the file cannot be loaded.
  HRESULT InitializeAsInput(const QORUnicodeString& name,
                            const QORUnicodeString& extension) override;
  /// E_NOINTERFACE: a VRAX output is always a file.
  HRESULT InitializeAsOutput(QORDocument* document) override;
  /// Names the output file name + ".VRAX", configures the checker and makes an empty root
  /// container of resolution kRootContainerTolerance (closing the one it replaces). E_FAIL, after
  /// the message "QORBrastinInterface.Msg.RootContainer", when no container can be made. A
  /// platform error is raised again from "QORVRAXInterface" line 539.
  HRESULT InitializeAsOutput(const QORUnicodeString& name) override;
  /// The document engine's element list (owned by the document), made on the first call from
  /// every root object of the container in creation order; empty without a container. Null only
  /// when the list cannot be allocated.
  QORListValQORBaseUnknown_var* GetListOfElements() override;
  /// Output document: frees the working objects of the import and writes the container's
  /// objects to the output file (see SaveOutputFile). S_OK when the file was written, E_FAIL
  /// otherwise (not writable, nothing to write, already written, stream failure); the outcome is
  /// also sent to the external handler and the report. Input document: frees the working objects
  /// and writes nothing; S_OK. A platform error while writing is raised again from
  /// "QORVRAXInterface" line 613, then 618.
  HRESULT Close() override;
  /// The document engine's cleaning, with its trace. S_OK.
  HRESULT Clean() override;
  /// E_FAIL (count untouched) before the element list exists; otherwise the number of listed
  /// elements plus 12 per face of every listed body. S_OK.
  HRESULT GetNbOfAllElements(int& count) override;
  /// The document's own importers come with the import loop; until then: a null handle.
  QORIExchangeElement_var CreateOutputElement(const _GUID& interfaceId) override;
  /// The document's own importers come with the import loop; until then: a null handle.
  QORIExchangeElement_var CreateOutputElement(const QORBaseUnknown_var& element) override;
  /// Datum features of imported bodies come with the import loop; until then they answer as the
  /// document engine does.
  void CreateDatumFeature(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                          QORListPtrQORCell* cells, QORRawCollint* red, QORRawCollint* green,
                          QORRawCollint* blue, QORRawCollint* alpha, QORBaseUnknown* importer,
                          int datumType, QORBaseUnknown_var extra, int count,
                          QORListValQORBaseUnknown_var* elements) override;
  int CreateDatumFeatureM2Y7(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                             QORListPtrQORCell* cells, QORRawCollint* red, QORRawCollint* green,
                             QORRawCollint* blue, QORRawCollint* alpha, QORBaseUnknown* importer,
                             int datumType, QORBaseUnknown_var extra, int count,
                             QORListValQORBaseUnknown_var* elements) override;
  QORBaseUnknown* CreateDatumFeatureGeomKo(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                                           int first, int second, int third, int fourth,
                                           KOElemType koType, QORBaseUnknown* importer,
                                           QORUnicodeString* name, unsigned char flag1,
                                           unsigned char flag2) override;
  /// E_FAIL for a null element or when its GetCreationInfo answers E_FAIL; otherwise S_OK when
  /// the element carries creation information, S_FALSE when it carries none.
  HRESULT IsCreatedInBrastin(QORIExchangeElement* element) override;
  /// True when QORDXForceKO or QORDXFaceKO is defined; read on the first call and kept.
  unsigned char CanCreateConstrGeomInBodyKO() override;

  // --- Own operations, in slot order ------------------------------------------------------------
  /// 1. Last operation of QORIExchangeInterface: E_NOTIMPL.
  virtual HRESULT InterfaceReserved18(void* argument);
  /// 2. Loads the root container from fileName (which becomes the document name). S_OK when
  /// the document then holds a container; E_FAIL for a missing, truncated or damaged file.
  virtual HRESULT LoadInputFile(QORUnicodeString fileName);
  /// 3. E_FAIL without the import-geometry options instance, else its SetPLYXConversionOptions.
  virtual HRESULT SetConversionOptions(const char* firstOptions, const char* secondOptions);
  /// 4. E_NOTIMPL.
  virtual HRESULT OutputDocumentReserved3();
  /// 5. Writes the objects of the element list (built from the container when missing) to
  /// *fileName, once per document. E_INVALIDARG for a null name; otherwise the result of
  /// GetVRAXFile (S_OK when written), then "QORVRAXInterface.Info.NbBody" from message level 1
  /// when elements are listed. A platform error is raised again from line 2119.
  virtual HRESULT SaveOutputFile(QORUnicodeString* fileName);
  /// 6. E_NOTIMPL.
  virtual HRESULT InputDocumentReserved6();
  /// 7. Keeps handler (one reference of its own, the previous handler released; null keeps
  /// none). A handler answering QORIDXExternalHandler receives the file writing's texts. S_OK.
  virtual HRESULT SetExternalHandler(QORBaseUnknown* handler);
  /// 8. "BoundaryRepresentation": the document itself as representation, S_OK; any other name
  /// E_FAIL with representation untouched.
  virtual HRESULT GetRepresentation(const QORUnicodeString& name,
                                    QORIExchangeRepresentation_var& representation);
  /// 9. The document name (the file loaded or to write). S_OK.
  virtual HRESULT GetFileName(QORUnicodeString& fileName);
  /// 10, 11, 12. E_NOTIMPL. Operation 11 is the fifth operation of QORIExchangeInputDocument
  /// (the product name of an input document, which a VRAX file does not keep).
  virtual HRESULT InputDocumentReserved4();
  virtual HRESULT GetInputProductName(QORUnicodeString& productName);
  virtual HRESULT InputDocumentReserved8();
  /// 13. "BoundaryRepresentation". S_OK.
  virtual HRESULT GetRepresentationType(QORUnicodeString& type);
  /// 14. The document itself. S_OK.
  virtual HRESULT GetInputDocument(QORIExchangeInputDocument_var& document);
  /// 15. A new list (the caller owns it) with one QORIExchangeBody handle per root object of the
  /// container, in creation order; the handle is null for an object that does not answer
  /// QORIExchangeBody. Null without a container.
  virtual QORListValQORIExchangeBody_var* GetBodies(int mode = 0);
  /// 16. Null: the document offers no free geometry.
  virtual QORListValQORBaseUnknown_var* GetGeometricalElements(int mode = 0);

  // --- File writing -----------------------------------------------------------------------------
  /// Writes the final container (see GetVRAXRep) to fileName as a VRAX file (atomically) and
  /// puts the file size into the report when there is one. S_OK when written; the non-zero answer
  /// of QORDXFileServices::IsAWritableFile for a file that cannot be written; the result of
  /// GetVRAXRep when it fails (E_FAIL once the file was written). Each step is told to the
  /// external handler.
  HRESULT GetVRAXFile(const QORUnicodeString& fileName);
  /// Makes the final container once: the listed objects are written to a stream in memory and
  /// read back into a new container, kept by the document with its object list. *container
  /// receives it (not referenced), or null. Null entries of the list are skipped. S_OK;
  /// E_FAIL (with the container) when it was made before; E_UNEXPECTED without an element list;
  /// 1 when nothing is listed; the saver's or loader's failure code; E_FAIL for a short copy of
  /// the stream.
  HRESULT GetVRAXRep(QORGeoFactory** container);

  /// The final container (null before the first successful save). Not referenced.
  QORGeoFactory* GetFinalContainer() const { return _finalContainer.Ptr(); }
  /// The PLYX properties table (null when QORDXDisablePLYXPropertiesOnVRAX was defined at load).
  QORHashTabPLYXPropertiesFromY7* GetPLYXProperties() const { return _plyxProperties; }

private:
  /// How the document was initialised: an input document never writes its file.
  enum class Road { None, Input, Output };

  HRESULT LoadRootContainer(const QORUnicodeString& fileName);
  void ReplaceContainer(QORGeoFactory* container);
  void CloseRootContainer();
  void SendToHandler(const QORUnicodeString& text) const;

  // Fields added to those of QORPartInterface, in order.
  QORGeoFactory_var _finalContainer;
  QORListPtrQORIHRXObject* _finalObjects = nullptr;
  QORHashTabPLYXPropertiesFromY7* _plyxProperties = nullptr;
  QORBaseUnknown_var _externalHandler;
  QORListValQORBaseUnknown_var* _createdBodies = nullptr;
  Road _road = Road::None;
};

// The five TIE creators named in the module's registration table. QORIExchangeInterface gets a
// new TIE for every query; the four others are reused for the same document (Tie_Link).
PAXDREL_EXPORT QORBaseUnknown*
CreateTIEQORIExchangeBoundaryRepresentationQORVRAXInterface(QORBaseUnknown* object, void* context);
PAXDREL_EXPORT QORBaseUnknown*
CreateTIEQORIExchangeInputDocumentQORVRAXInterface(QORBaseUnknown* object, void* context);
PAXDREL_EXPORT QORBaseUnknown*
CreateTIEQORIExchangeInterfaceQORVRAXInterface(QORBaseUnknown* object, void* context);
PAXDREL_EXPORT QORBaseUnknown*
CreateTIEQORIExchangeOutputDocumentQORVRAXInterface(QORBaseUnknown* object, void* context);
PAXDREL_EXPORT QORBaseUnknown*
CreateTIEQORIExchangeRepresentationQORVRAXInterface(QORBaseUnknown* object, void* context);

// QORIExchangeInputDocument's fifth operation and QORIExchangeInterface's sixteenth are both
// GetProductName(QORUnicodeString&), but they reach different operations of the document: the
// first the input product name (own operation 11, which a VRAX file does not keep), the second
// the document engine's GetProductName. The input document's forwarder is therefore this
// document's own.
template <>
HRESULT
TIE_QORIExchangeInputDocument<QORVRAXInterface>::GetProductName(QORUnicodeString& productName);
