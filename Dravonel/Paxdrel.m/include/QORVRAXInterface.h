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
#include "QORBody.h"
#include "QORIExchangeProperty.h"
#include "QORIHRXObject.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartInterface.h"

class PLYXPropertiesFromY7;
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
  /// Imports input into this output document: the output is initialised under the input's
  /// base name (BaseName) unless it already has a root container (an output the host
  /// initialised keeps its name), then the free elements of the input's boundary representation
  /// (taken from the first product of its product structure when it has one) are imported as one
  /// group, and the elements of each input body as a group of their own (GroupBodyElements).
  /// E_INVALIDARG for a null input; E_FAIL without a boundary representation; S_OK as soon as one
  /// body group created an element, otherwise the result of the free-element group, or of reading
  /// the file name. Platform errors of a group are raised again from "QORVRAXInterface" line 3256
  /// (3083 when the import mapping cannot be filled).
  HRESULT Import(QORIExchangeInputDocument* input) override;
  using QORPartInterface::InitializeAsInput;
  /// Keeps document (not referenced) and loads its storage name as the input file. E_FAIL for a
  /// null document or a file the modeler cannot load, E_OUTOFMEMORY for a file too large for the
  /// memory left; S_OK once the load returned. Why a load failed goes to the external handler.
  HRESULT InitializeAsInput(QORDocument* document) override;
  /// Loads the file name + "." + extension (which becomes the document name). S_OK when the
  /// document then holds a container; E_FAIL when the file cannot be loaded, E_OUTOFMEMORY when
  /// it does not fit in memory.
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
  /// otherwise (not writable, nothing to write, already written, stream failure); the reason is
  /// sent to the external handler. Input document: frees the working objects
  /// and writes nothing; S_OK. A platform error while writing is raised again from
  /// "QORVRAXInterface" line 613, then 618.
  HRESULT Close() override;
  /// The document engine's cleaning, with its trace. S_OK.
  HRESULT Clean() override;
  /// E_FAIL (count untouched) before the element list exists; otherwise the number of listed
  /// elements plus 12 per face of every listed body. S_OK.
  HRESULT GetNbOfAllElements(int& count) override;
  /// A new importer for the exchange interface interfaceId, from the first row of
  /// OutputElementTable with that identifier; the handle holds the only reference. A null handle
  /// for an identifier not in the table, for a row whose importer is not offered, or when the
  /// importer cannot be allocated.
  QORIExchangeElement_var CreateOutputElement(const _GUID& interfaceId) override;
  /// The importer of OutputElementType(element); a null handle for a null element.
  QORIExchangeElement_var CreateOutputElement(const QORBaseUnknown_var& element) override;
  /// CreateDatumFeatureM2Y7 with the same arguments; its answer is dropped.
  void CreateDatumFeature(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                          QORListPtrQORCell* cells, QORRawCollint* red, QORRawCollint* green,
                          QORRawCollint* blue, QORRawCollint* alpha, QORBaseUnknown* importer,
                          int datumType, QORBaseUnknown_var extra, int count,
                          QORListValQORBaseUnknown_var* elements) override;
  /// Takes body in as a datum feature of input: a solid or surface body of datum type 1 or 2 that
  /// has an open shell is closed when it can be, the body, its domains and its cells get the
  /// properties of their input elements in the PLYX table (AddBodyProperties), the body gets its
  /// visibility, the visualisation attribute (value 110675) when shown and its debug colour (the
  /// input's colour on the 0-15 scale, else a default for volumes and shells and one for the
  /// rest); cells whose colour lists give another debug colour get it and an overloaded record.
  /// The body is appended to the element list and the created-bodies list and replaces body.
  /// A point or vertex input with a point as body becomes a vertex body first. Answers 1 when a
  /// body was taken in, 0 for a null body (after "QORVRAXInterface.Msg.DatumFeature") and for an
  /// object that is neither a body nor a point of a point or vertex input. Inconsistent colour
  /// lists are read up to the shortest. A platform error is raised again from line 1447.
  int CreateDatumFeatureM2Y7(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                             QORListPtrQORCell* cells, QORRawCollint* red, QORRawCollint* green,
                             QORRawCollint* blue, QORRawCollint* alpha, QORBaseUnknown* importer,
                             int datumType, QORBaseUnknown_var extra, int count,
                             QORListValQORBaseUnknown_var* elements) override;
  /// Keeps the geometry of a failed element when the KO mode is on (CanCreateConstrGeomInBodyKO):
  /// a body whose input answers QORIExchangeProperty gets the debug colour of koType
  /// (KOColor; type 1 keeps its colour) and is appended to the element list; a point of a point
  /// or vertex input becomes a vertex body appended there. Nothing for a null body or with the KO
  /// mode off. Always null. A platform error is raised again from line 1604.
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
  /// the document then holds a container; E_FAIL for a missing, unreadable, truncated or damaged
  /// file, E_OUTOFMEMORY for one that does not fit in memory. The reason goes to the external
  /// handler (set through the output document interface, which the same object answers) as
  /// " QORVRAXInterface::LoadRootContainer >> ERROR : " followed by it, and to the trace.
  virtual HRESULT LoadInputFile(QORUnicodeString fileName);
  /// 3. E_FAIL without the import-geometry options instance, else its SetPLYXConversionOptions.
  virtual HRESULT SetConversionOptions(const char* firstOptions, const char* secondOptions);
  /// 4. E_NOTIMPL.
  virtual HRESULT OutputDocumentReserved3();
  /// 5. Writes the objects of the element list (built from the container when missing) to
  /// *fileName, once per document: once a file was written, a later save fails. E_INVALIDARG
  /// for a null name; otherwise the result of GetVRAXFile (S_OK when written, a failure code
  /// otherwise), then "QORVRAXInterface.Info.NbBody" from message level 1 when elements are
  /// listed. A platform error is raised again from line 2119; the document then counts as not
  /// written, so a later save can still write.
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

  // --- Import ---------------------------------------------------------------------------------
  /// One row of the table of the document's importers: the exchange interface an element is
  /// dispatched on, the importer class made for it, and its factory (null while the importer
  /// class is not offered; the row then answers a null handle). The first rows are the import
  /// mapping's (QORPartImportFactoryTable), in the same order.
  using OutputElementRow = QORPartImportFactoryRow;
  static constexpr int kOutputElementRows = 40;
  /// The kOutputElementRows rows in dispatch order (the first match wins).
  static const OutputElementRow* OutputElementTable();
  /// The identifier CreateOutputElement(element) dispatches on: the class identifier of the
  /// element's meta-class, refined by GetCurveType for a QORIExchangeCurve and by GetSurfaceType
  /// for a QORIExchangeSurface when they succeed. The zero identifier for a null element.
  static IID OutputElementType(const QORBaseUnknown_var& element);

  /// Group types of the import: the free elements, and for an input body its highest kind of
  /// content.
  enum GroupType {
    kGroupFreeElements = 0,
    kGroupVolumes = 1,
    kGroupShells = 2,
    kGroupFaces = 3,
    kGroupEdges = 4,
    kGroupVertices = 5,
    kGroupWires = 6,
    kGroupNone = 7
  };
  /// Appends the non-null vertices, edges, wires, faces, shells and volumes of body to group, in
  /// this order, and returns the group type: that of the last non-empty kind in the same order
  /// (so volumes win over shells, shells over faces, faces over wires, wires over edges, edges
  /// over vertices), kGroupNone when body is null or has none.
  static int GroupBodyElements(QORIExchangeBody* body, QORListValQORBaseUnknown_var& group);
  /// fileName cut at the last "." that comes after the last '/' or '\\'; fileName itself when
  /// there is no such dot.
  static QORUnicodeString BaseName(const QORUnicodeString& fileName);
  /// Moves the domains of every body of bodies into one new body of the root container, which
  /// takes the debug colour and visibility of the first. Each domain moves as the same object
  /// with its cells (QORBody::MoveDomain), so their tags, attributes, debug colours and the PLYX
  /// records keyed by those tags stay theirs. The emptied bodies are removed from
  /// the container and the element list, the new body is appended to the element list. E_FAIL
  /// for fewer than two entries and when no domain could be moved (the new body is removed
  /// again); E_HANDLE without container; E_OUTOFMEMORY when no body can be made; S_FALSE when
  /// fewer domains were moved than there were entries; S_OK. A body whose domains could not all
  /// be moved stays in the container with those left. The group type is not used.
  HRESULT MergeBodies(const QORListValQORBaseUnknown_var& bodies, int groupType);

  // --- Datum-feature properties ------------------------------------------------------------------
  /// Records property for every cell of body (from the lowest dimension kept: the body's
  /// dimension minus one, one lower with the options' edges-tracker mode 1, 0 with mode 2) with
  /// the property stored for the cell's own identifier, then for every domain and the body with
  /// property. Nothing for an object that is not a body.
  void AddBodyProperties(QORIExchangeProperty_var& property, const QORBaseUnknown_var& body);
  /// Fills the PLYX record of identifier from property (input identifier, name, show flag, layer,
  /// colour on 0-255 with alpha 255, width). E_INVALIDARG for a null property; E_FAIL without
  /// table or for identifier 0; S_OK.
  HRESULT AddElementProperties(QORIExchangeProperty_var& property, const unsigned int& identifier);
  /// Takes the record of identifier out of the table, or a new one when there is none; the
  /// caller owns it and puts it back with Insert. E_FAIL (record null) without table; S_OK.
  HRESULT TakePLYXProperties(const unsigned int& identifier, PLYXPropertiesFromY7*& record);
  /// Gives the record of identifier the channels (0-255) and alpha 255. Nothing for identifier 0
  /// or without table.
  void AddOverloadedColors(const unsigned int& identifier, int red, int green, int blue);
  /// Debug colour (0-15) of a KO body of type koType; false for type 1, which keeps its colour.
  static bool KOColor(KOElemType koType, int& red, int& green, int& blue);

  // --- File writing -----------------------------------------------------------------------------
  /// Writes the final container (see GetVRAXRep) to fileName as a VRAX file (atomically) and
  /// puts the file size into the report when there is one. S_OK when written; E_ACCESSDENIED
  /// when QORDXFileServices::IsAWritableFile refuses the file; E_FAIL when nothing is listed,
  /// when the file was written before or when the modeler writes none; GetVRAXRep's failure code
  /// otherwise. Each step, and the reason of a failure, is told to the external handler. When
  /// the write fails (its platform error is raised again) the final container is dropped: the
  /// document counts as written only once a file is.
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

protected:
  /// Imports one group of elements: each element's importer (CreateOutputElement, else the
  /// import mapping filled by InitializeMapping) runs Create with this document; the bodies made
  /// are merged afterwards as the multi-shell and multi-lump options ask (not for the free
  /// elements). S_OK for a null input, and when an element was created or the group is empty;
  /// E_FAIL when none was. total and index place the group in the progress of the import.
  HRESULT TranscribeElements(QORIExchangeInputDocument* input,
                             QORListValQORBaseUnknown_var* elements, int groupType, int total,
                             int index);

private:
  /// The body made at point's position in the root container, or null.
  QORBody_var MakeVertexBody(const QORBaseUnknown_var& point);
  /// Appends object to the element list, which is made when missing.
  void AppendToElements(const QORBaseUnknown_var& object);
  /// Empties and deletes the created-bodies list.
  void DeleteCreatedBodies();

  /// How the document was initialised: an input document never writes its file.
  enum class Road { None, Input, Output };

  /// Opens fileName and loads it as the root container. S_OK once loaded; E_FAIL (or
  /// E_OUTOFMEMORY) with the reason traced and sent to the external handler otherwise.
  HRESULT LoadRootContainer(const QORUnicodeString& fileName);
  /// Forgets the final container and its object list (a write that failed).
  void DropFinalContainer();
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
