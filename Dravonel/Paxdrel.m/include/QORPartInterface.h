// The document engine: the base of every exchange document of the module and the object that
// carries an import.
#pragma once

#include "PaxdrelExport.h"
#include "QORBaseUnknown.h"
#include "QORBody.h"
#include "QORCell.h"
#include "QORDXEdgePropertyReceiver.h"
#include "QORDXInvalidType.h"
#include "QORExchangeForward.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORGeoFactory.h"
#include "QORListPtr.h"
#include "QORListVal.h"
#include "QORRawCollint.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

class QORBody;
class QORDocument;
class QORDXHRXCheckBehavior;
class QORDXM2Engine;
class QORExchangeMapping;
class QORHashTabQORPartImportedProperty;
class QORIExchangeOptions;
class QORMathBox;


/// The integer an importer gives the document with a KO body; it selects the KO body's debug
/// colour.
using KOElemType = int;

/// Owns the part's geometric container, the current M2 conversion engine, the checker behaviour,
/// the exchange options object, the property store and the model box, and offers the operations
/// importers call while they build bodies. Its virtual operations are the document operations
/// that the exchange document interfaces forward to; the base answers them neutrally (a failure
/// code or a null result) and a derived document supplies the real behaviour.
///
/// The virtual operations follow the base object's operations in the order below; derived
/// documents outside the module rely on that order, so it never changes. The class has no
/// meta-class of its own: its class queries answer as QORBaseUnknown.
///
/// It also receives, from the M2 engine's edge tracker, the input edges' properties with the
/// modeler edges they became, and stores each under those edges' HRX identifiers.
class PAXDREL_EXPORT QORPartInterface : public QORBaseUnknown, public QORDXEdgePropertyReceiver {
public:
  QORPartInterface();
  ~QORPartInterface() override;
  QORPartInterface(const QORPartInterface&) = delete;
  QORPartInterface& operator=(const QORPartInterface&) = delete;

  // --- Document operations, in slot order ---------------------------------------------------
  /// 1. E_NOINTERFACE.
  virtual HRESULT Initialize();
  /// 2. E_NOINTERFACE; not overridden by the module's documents.
  virtual HRESULT SaveAs(QORUnicodeString* fileName);
  /// 3. E_NOINTERFACE.
  virtual HRESULT Import(QORIExchangeInputDocument* input);
  /// 4. E_NOINTERFACE; not overridden by the module's documents.
  virtual HRESULT SetOption(char* name, char* value);
  /// 5. E_FAIL.
  virtual HRESULT InitializeAsInput(QORDocument* document);
  /// 6. E_FAIL.
  virtual HRESULT InitializeAsInput(const QORUnicodeString& name, const QORUnicodeString& extension);
  /// 7. E_FAIL.
  virtual HRESULT InitializeAsInput(const QORUnicodeString& name);
  /// 8. E_FAIL.
  virtual HRESULT InitializeAsOutput(QORDocument* document);
  /// 9. E_FAIL.
  virtual HRESULT InitializeAsOutput(const QORUnicodeString& name);
  /// 10. Fills the mapping with the import factories; a platform error is raised again from
  /// "QORPartInterface" line 513. S_OK.
  virtual HRESULT InitializeMapping(QORExchangeMapping* mapping);
  /// 11. Null.
  virtual QORListValQORBaseUnknown_var* GetListOfElements();
  /// 12. E_FAIL.
  virtual HRESULT Close();
  /// 13. Frees the working objects of the import (edge tracker, engine, element list, exchange
  /// geometry store, the module-wide transient list); harmless when called again. S_OK.
  virtual HRESULT Clean();
  /// 14. Null.
  virtual char* GetInfo();
  /// 15. A copy of the name.
  virtual QORUnicodeString GetDocName();
  /// 16. The document given to InitializeAsInput, or null.
  virtual QORDocument* GetDoc();
  /// 17. E_FAIL, count untouched.
  virtual HRESULT GetNbOfAllElements(int& count);
  /// 18. Null handle.
  virtual QORIExchangeElement_var CreateOutputElement(const _GUID& interfaceId);
  /// 19. Null handle.
  virtual QORIExchangeElement_var CreateOutputElement(const QORBaseUnknown_var& element);
  /// 20. Does nothing (releases the handle given by value).
  virtual void CreateDatumFeature(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                                  QORListPtrQORCell* cells, QORRawCollint* red,
                                  QORRawCollint* green, QORRawCollint* blue, QORRawCollint* alpha,
                                  QORBaseUnknown* importer, int datumType,
                                  QORBaseUnknown_var extra, int count,
                                  QORListValQORBaseUnknown_var* elements);
  /// 21. 1 (releases the handle given by value).
  virtual int CreateDatumFeatureM2Y7(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                                     QORListPtrQORCell* cells, QORRawCollint* red,
                                     QORRawCollint* green, QORRawCollint* blue,
                                     QORRawCollint* alpha, QORBaseUnknown* importer,
                                     int datumType, QORBaseUnknown_var extra, int count,
                                     QORListValQORBaseUnknown_var* elements);
  /// 22. Null.
  virtual QORBaseUnknown* CreateDatumFeatureGeomKo(QORBaseUnknown_var& body,
                                                   QORBaseUnknown_var& input, int first,
                                                   int second, int third, int fourth,
                                                   KOElemType koType, QORBaseUnknown* importer,
                                                   QORUnicodeString* name, unsigned char flag1,
                                                   unsigned char flag2);
  /// 23. Operation 22 with the same six arguments, KO type 1, two nulls and two false flags;
  /// 1 when that gives an object, else 0.
  virtual int CreateOpenBodyGeomKo(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                                   int first, int second, int third, int fourth);
  /// 24. Operation 22 exactly as operation 23 calls it (the last argument is not passed on);
  /// answers what it answers.
  virtual QORBaseUnknown* CreateOpenBodyAmbiguousGeom(QORBaseUnknown_var& body,
                                                      QORBaseUnknown_var& input, int first,
                                                      int second, int third, int fourth,
                                                      QORBaseUnknown* ambiguous);
  /// 25. False.
  virtual unsigned char CreateAnnotation(QORBaseUnknown_var& annotation,
                                         QORBaseUnknown_var& input, QORDXInvalidType& kind,
                                         QORUnicodeString& first, QORUnicodeString& second);
  /// 26. S_FALSE.
  virtual HRESULT GetProductName(QORUnicodeString& name);
  /// 27. S_FALSE.
  virtual HRESULT SetProductName(const QORUnicodeString& name);
  /// 28. Does nothing.
  virtual void RetourBodyPrincipal();
  /// 29. Null.
  virtual QORBaseUnknown* CreateSelectionSet(const QORUnicodeString& name);
  /// 30. S_FALSE.
  virtual HRESULT IsCreatedInBrastin(QORIExchangeElement* element);
  /// 31. E_FAIL.
  virtual HRESULT AddElementToSelectionSet(QORIExchangeElement* element, QORBaseUnknown* set);
  /// 32. False.
  virtual unsigned char CanCreateConstrGeomInBodyKO();
  /// 33. Keeps the property of the input element a modeler object came from, keyed by the
  /// object's HRX element identifier; the first property stored for an identifier wins.
  virtual void StoreProperty(const unsigned int& hrxId, const QORIExchangeProperty_var& property);
  /// 34. The property stored for hrxId into property; left as it was when there is none.
  virtual void GetPropertyFromHRXID(const unsigned int& hrxId, QORIExchangeProperty_var& property);

protected:
  /// 35. Deletes the checker behaviour, then ConfigureChecker(flag).
  virtual void ResetChecker(unsigned char flag);

public:
  /// The edge tracker's call-back: StoreProperty(each edge cell's HRX identifier, edgeProperty
  /// as an exchange property); null cells are skipped, and an identifier already stored keeps
  /// its first property.
  void ReceiveEdgeProperty(QORBaseUnknown* edgeProperty,
                           const QORListPtrQORCell& edgeCells) override;

  // --- Non-virtual services ---------------------------------------------------------------------
  /// A new handle on the container, or a null handle when none is set.
  QORGeoFactory_var GetGeometricContainer() const;
  /// The current M2 conversion engine, or null.
  QORDXM2Engine* GetDXM2Engine() const { return _engine; }
  /// Deletes the current engine and makes a new one with the tolerances and modes of the import.
  void NewDXM2Engine();
  /// Deletes the edge tracker and the engine (with the M2 objects it owns).
  void DeleteEngine();
  /// Stops the container cleaning while a shell or volume is being built.
  void CleanContainerOff();
  /// Starts it again; a positive count brings the next cleaning nearer.
  void CleanContainerOn(int count);
  /// Counts one call and cleans the container's non-persistent objects once the period is reached.
  void CheckAndCleanContainer();
  /// The two KO counters.
  void NbFeaturesGeomKO(int& first, int& second) const;
  /// Makes the record of newId follow the record of oldId (objects replaced by new ones).
  void ReportProperties(const unsigned int& oldId, const unsigned int& newId);
  /// Collects the faces of body whose input element carries its own colour, with the channels
  /// as integers 0 to 255.
  void UpdateListsForOverridding(const QORBaseUnknown_var& body, QORListPtrQORCell* cells,
                                 QORRawCollint* red, QORRawCollint* green, QORRawCollint* blue,
                                 QORRawCollint* alpha);
  /// Keeps object alive in the module-wide transient list (made on first use).
  static void AddTransientExt(QORBaseUnknown_var object);
  /// The model box (null unless the infinite-line mode was 2 at construction).
  QORMathBox* GetModelBox() const { return _modelBox; }

protected:
  /// Makes the checker behaviour when there is none (definition 3 with the flag set, 1 without)
  /// and installs it as the modeler's; then, at every call, adds the cleaner rule 50 as
  /// QORDXCheckMode asks (absent: nothing; a value without a leading digit counts as 1): modes
  /// 1 and 3 with the flag set, 2 and 3 with it clear. A failed allocation leaves no checker.
  void ConfigureChecker(unsigned char flag);
  /// Hands the container to the exchange geometry store; nothing without a container.
  void InitXGM();
  /// 1 when the options' FullTopoMode answers 0, else 0; cached once known. -1 (nothing cached)
  /// while no options object is installed.
  int GetFullTopoMode();
  /// The colour stored for cell's input element: E_FAIL for a null cell or one without a stored
  /// property, else GetColor's answer into red, green and blue; alpha is filled when the property
  /// also has a transparency.
  HRESULT GetColorsFromCell(QORCell* cell, double& red, double& green, double& blue,
                            double& alpha);
  /// Whether body is to be exported as an infinite line: false when the infinite-line mode is 0
  /// or body is null, else IsInfiniteLineBody.
  unsigned char ExportInfiniteBody(QORBody* body);
  /// Whether one of body's domains is a wire on unbounded geometry; false for null.
  unsigned char IsInfiniteLineBody(QORBody* body);
  /// Adds the box of a bounded body to the model box (when there is one) and marks it filled;
  /// null, empty and unbounded bodies change nothing.
  void AddBodyToModelBox(QORBody* body);
  /// The single-pair form for each position, when the store exists and both lists have the same
  /// size of at least 1; nothing otherwise.
  void ReportProperties(QORListValQORULONG32& oldIds, QORListValQORULONG32& newIds);
  /// Whether this document is the only live document of the module (a derived destructor asks
  /// it before the engine's destructor runs), so that it may free the state they share.
  static bool IsLastLiveDocument();

  // --- Element statistics (QORPartInterfaceElementStats.cpp) -----------------------------------
  /// Counts, into the current statistics, the input elements behind a datum feature and the size
  /// of the body made from them: counter 39 the faces, trimmed and free surfaces of input; 40
  /// and 46 its distinct edge and surface identifiers (timer 35 around the walk); 41, 42 and 43
  /// the faces, edges and cumulated stream size of body when it is one (timer 34). Nothing
  /// without a statistics object.
  void DumpHRXElements(const QORBaseUnknown_var& input, const QORBaseUnknown_var& body);

  // --- Healing of a finished body (QORPartInterfaceHealing.cpp) --------------------------------
  /// Examines, repairs, simplifies and examines again a surface or solid body through the
  /// healing component "PLYXHealingImpl", as the import-geometry options ask. S_OK with the
  /// healed or simplified body in out; E_FAIL otherwise (out untouched): no work asked, no
  /// component, a body below dimension 2, or a component that made nothing. count and elements
  /// are handed to the component's repair.
  HRESULT RunXHealing(const QORBaseUnknown_var& body, QORIExchangeProperty_var& property,
                      QORBaseUnknown_var& out, int count, QORListValQORBaseUnknown_var* elements);
  /// Closes a body whose shells are open with the close operator (tolerance 0.01); the closed
  /// body replaces body. A body that is closed already, null, or that the operator cannot close
  /// stays as it was.
  void CloseABody(QORBody_var& body);
  /// 1 when a domain of body is a volume or a closed shell (each one traced at level 4); 0 for
  /// a null body or one of open shells only.
  unsigned char CheckIfBodyIsClosed(QORBody_var& body);

private:
  /// The cleaning run by CheckAndCleanContainer: fresh exchange geometry store, then the
  /// container's non-persistent roots removed.
  void CleanContainer();
  /// Appends to the lists the identifiers of the edges and of the surfaces of element, walking
  /// down by kind (volume, shell, face or trimmed surface, loop, edge use; a wire's edges), and
  /// counts its faces and surfaces in counter 39.
  void DumpInputElements(const QORBaseUnknown_var& element, QORListValQORLONG32& edgeIds,
                         QORListValQORLONG32& surfaceIds);
  /// Gives each anomaly the input identifier of the stored property of its HRX identifiers.
  void MappingForCheckUpReport(QORListValQORBaseUnknown_var& anomalies);
  /// Sends the check-up report of anomalies (before the repair, or after it with after set)
  /// for the input property, and adds each anomaly to counts (five categories).
  void EditCheckUpReport(unsigned char after, QORIExchangeProperty_var& property,
                         QORListValQORBaseUnknown_var& anomalies, QORListValQORLONG32& counts);
  /// Adds the anomaly counts before and after the repair to the statistics' counters.
  void SumUpHealing(QORListValQORLONG32& before, QORListValQORLONG32& after);

  /// The tests' view of the private operations above.
  friend class QORPartInterfaceTestAccess;

protected:

  // Fields, in order.
  QORGeoFactory_var _container;
  QORDXM2Engine* _engine = nullptr;
  QORDocument* _document = nullptr;
  QORUnicodeString _name;
  QORListValQORBaseUnknown_var* _elements = nullptr;
  QORDXHRXCheckBehavior* _checker = nullptr;
  int _koCount1 = 0;
  int _koCount2 = 0;
  int _cleanCounter = 0;
  int _cleanPeriod = 800;
  int _cleaningOff = 0;
  QORIExchangeOptions* _options = nullptr;
  int _fullTopoMode = -1;
  int _infiniteLineMode = 0;
  int _modelBoxFilled = 0;
  QORMathBox* _modelBox = nullptr;
  QORHashTabQORPartImportedProperty* _propertyStore = nullptr;
};
