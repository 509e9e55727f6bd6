// Base of every element of the in-memory exchange model: the properties every element carries.
#pragma once

#include "QORBaseUnknown.h"
#include "QORExchangeForward.h"
#include "QORListVal.h"
#include "QORUnicodeString.h"

#include <string>

/// Colour states of an element, as GetColor reports them.
enum class QORExchangeModelColorState {
  NotSet,      ///< no colour: GetColor answers S_FALSE
  Explicit,    ///< an explicit colour: S_OK
  NotExplicit, ///< a colour set but not explicitly (e.g. inherited): QORExchangeColorNotExplicit
  Provisional  ///< a provisional colour: S_FALSE, as when none is set
};

/// Shared base of every exchange element: identifier, name, type text and number, info, colour,
/// show state, layer, line / point type, width, opacity, user properties, group names, the
/// annotation and validation flags, and an optional placement.
///
/// Every element answers QORIExchangeProperty, QORIExchangeExtendedGraphicProperty,
/// QORIExchangePropertyOnGeometricalElement, QORIExchangeUserProperties and
/// QORIExchangeGroupProperty and QORIExchangeElement (TIEs of this class, reused per element), and
/// QORIExchangeTransformation only while a transformation is set. A kind's geometry and topology
/// are given in the element's own space: the transformation is handed to the importer, never
/// applied by the element.
///
/// Elements are reference counted (a new element holds its creation reference); an element holds
/// one reference on every element it uses, and no element refers back to its users, so a model
/// holds no cycle: setters refuse an element as its own member (and a composite curve that
/// contains its container); a translator must not build longer cycles, which would keep their
/// elements alive. Elements are made through QORExchangeModel, which gives them unique ids.
class QORExchangeModelElement : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORExchangeModelElement)
public:
  QORExchangeModelElement();
  ~QORExchangeModelElement() override;
  QORExchangeModelElement(const QORExchangeModelElement&) = delete;
  QORExchangeModelElement& operator=(const QORExchangeModelElement&) = delete;

  /// As QORBaseUnknown's, but an interface the element does not answer in its present state
  /// (AnswersInterface) gives E_NOINTERFACE.
  HRESULT QueryInterface(const IID& iid, void** out) override;

  // --- Filling the element (translators, builders, tests) ---

  /// Sets the identifier; QORExchangeModel::AssignId keeps ids unique within a model.
  void SetId(int id);
  /// Removes the identifier: GetId then fails.
  void ClearId();
  bool HasId() const { return _hasId; }
  int Id() const { return _id; }
  void SetName(const QORUnicodeString& name) { _name = name; }
  /// The type text GetType(QORUnicodeString*) writes (a file entity number such as "144").
  void SetTypeText(const QORUnicodeString& type) { _typeText = type; }
  /// The element-type number GetType(short*) writes.
  void SetTypeNumber(short type);
  /// The info text GetInfo copies; null removes it.
  void SetInfo(const char* info);
  /// Sets the colour (channels in [0, 1]) and its state; false, colour unchanged, for a channel
  /// outside [0, 1] or NaN.
  bool SetColor(double red, double green, double blue,
                QORExchangeModelColorState state = QORExchangeModelColorState::Explicit);
  /// Removes the colour: GetColor answers S_FALSE.
  void ClearColor() { _colorState = QORExchangeModelColorState::NotSet; }
  /// The show state IsShow answers (-1 clears it).
  void SetShow(short show) { _show = show; }
  /// The layer GetLayerValue answers (-1 clears it).
  void SetLayer(int layer) { _layer = layer; }
  void SetLineType(int lineType) { _lineType = lineType; }
  /// The point type, which GetElemTypeValue answers instead of the line type once set.
  void SetPointType(int pointType);
  /// The width GetElemWidthValue answers; false, unchanged, for a negative or NaN width.
  bool SetWidth(double width);
  /// The opacity in [0, 1] GetTransparency answers; false, unchanged, outside [0, 1] or NaN.
  bool SetOpacity(double opacity);
  void ClearOpacity() { _hasOpacity = false; }
  /// Appends one user property (its five texts, position by position).
  void AddUserProperty(const QORUnicodeString& name, const QORUnicodeString& type,
                       const QORUnicodeString& value, const QORUnicodeString& unit,
                       const QORUnicodeString& info);
  /// Adds a group name; the element keeps its list of names from the first one on.
  void AddGroupName(const QORUnicodeString& name);
  void SetFromAnnotationSet(bool fromAnnotationSet) { _fromAnnotationSet = fromAnnotationSet; }
  void SetComputeValidationProperties(bool compute) { _computeValidation = compute; }
  /// Sets the placement: a 3 x 3 matrix (row by row) and a translation. false, unchanged, for a
  /// null array or a value that is not finite.
  bool SetTransformation(const double matrix[9], const double translation[3]);
  /// Removes the placement: QORIExchangeTransformation is no longer answered.
  void ClearTransformation() { _hasTransformation = false; }
  bool HasTransformation() const { return _hasTransformation; }

  // --- QORIExchangeProperty ---

  /// Writes the name (empty when none); S_OK.
  HRESULT GetName(QORUnicodeString& name);
  /// Writes the channels: S_OK explicit, QORExchangeColorNotExplicit set but not explicit,
  /// S_FALSE (channels untouched) when not set or provisional.
  HRESULT GetColor(double& red, double& green, double& blue);
  /// The show state, -1 when not set.
  short IsShow();
  /// Writes the type text (empty when none); S_OK, E_INVALIDARG for a null type.
  HRESULT GetType(QORUnicodeString* type);
  /// Writes the element-type number when one is set; S_OK (nothing written when none),
  /// E_INVALIDARG for a null type.
  HRESULT GetType(short* type);
  /// A new copy of the info text (std::malloc; the caller frees it with std::free); null when the
  /// element has no info or the copy cannot be made.
  char* GetInfo();
  /// Writes the identifier: S_OK; E_FAIL (id untouched) without one, E_INVALIDARG for a null id.
  HRESULT GetId(int* id);
  /// The layer, -1 when not set.
  int GetLayerValue();
  /// Writes the point type when one is set, else the line type (0 when none); S_OK.
  HRESULT GetElemTypeValue(int& type);
  /// Writes the width (0.0 when none); S_OK.
  HRESULT GetElemWidthValue(double& width);

  // --- QORIExchangeExtendedGraphicProperty ---

  /// Writes the opacity: S_OK when set, else 1.0 and S_FALSE.
  HRESULT GetTransparency(double& opacity);
  /// Writes -1 to each; E_NOTIMPL (behaviour attributes are not kept).
  HRESULT GetBehaviorAttributes(int& first, int& second, int& third);
  /// E_NOTIMPL (edge colours are not kept); nothing written.
  HRESULT GetEdgeColor(double* red, double* green, double* blue);
  /// E_NOTIMPL (64-bit identifiers are not kept); nothing written.
  HRESULT GetId64(QORINT64* id);

  // --- QORIExchangePropertyOnGeometricalElement ---

  /// Writes 1 when the geometry comes from an annotation set, else 0; S_OK.
  HRESULT IsGeometryFromAnnotationSet(unsigned char& fromAnnotationSet);
  /// Writes 1 when validation properties are to be computed on the geometry, else 0; S_OK.
  HRESULT MustComputeVPOnThisGeometry(unsigned char& mustCompute);
  /// E_NOTIMPL (no structure element is kept); element untouched.
  HRESULT GetGeometricStructureElement(QORBaseUnknown_var& element);

  // --- QORIExchangeUserProperties ---

  /// Replaces the five lists with the user properties; S_OK.
  HRESULT GetUserProperties(QORListValQORUnicodeString& names, QORListValQORUnicodeString& types,
                            QORListValQORUnicodeString& values, QORListValQORUnicodeString& units,
                            QORListValQORUnicodeString& infos);

  // --- QORIExchangeGroupProperty ---

  /// Sets names to the element's own list (the element keeps and deletes it), null when no group
  /// name was added; S_OK.
  HRESULT GetGroupsNames(QORListValQORUnicodeString*& names);

  // --- QORIExchangeElement: what the import made of the element ---

  /// An element creates nothing itself: a null handle.
  QORBaseUnknown_var Create(QORBaseUnknown_var& input, QORIExchangeInterface_var& document);
  /// Sets info to the handle SetCreationInfo last kept (null before); S_OK.
  HRESULT GetCreationInfo(QORBaseUnknown_var& info);
  /// Keeps info (a reference on it) in place of the former one; S_OK.
  HRESULT SetCreationInfo(QORBaseUnknown_var info);

  // --- QORIExchangeTransformation (answered only while a transformation is set) ---

  /// Writes the matrix (9 doubles, row by row) and the translation (3 doubles): S_OK; E_FAIL
  /// without a transformation and E_INVALIDARG for null outputs, nothing written.
  HRESULT GetTransformation(double* matrix, double* translation);

protected:
  /// Whether the element answers iid in its present state; QueryInterface refuses what this
  /// denies. The base denies QORIExchangeTransformation without a transformation; kinds with
  /// further optional interfaces extend it.
  virtual bool AnswersInterface(const IID& iid) const;

private:
  bool _hasId = false;
  int _id = 0;
  QORUnicodeString _name;
  QORUnicodeString _typeText;
  bool _hasTypeNumber = false;
  short _typeNumber = 0;
  bool _hasInfo = false;
  std::string _info;
  QORExchangeModelColorState _colorState = QORExchangeModelColorState::NotSet;
  double _color[3] = {0.0, 0.0, 0.0};
  short _show = -1;
  int _layer = -1;
  int _lineType = 0;
  bool _hasPointType = false;
  int _pointType = 0;
  double _width = 0.0;
  bool _hasOpacity = false;
  double _opacity = 1.0;
  QORListValQORUnicodeString _userNames, _userTypes, _userValues, _userUnits, _userInfos;
  QORListValQORUnicodeString* _groupNames = nullptr;
  bool _fromAnnotationSet = false;
  bool _computeValidation = false;
  bool _hasTransformation = false;
  double _matrix[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
  double _translation[3] = {0.0, 0.0, 0.0};
  QORBaseUnknown_var _creationInfo;
};
