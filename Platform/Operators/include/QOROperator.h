// Base of the geometric modeler's operators: the life cycle they share (make, set, run, read,
// remove) and the run codes they answer.
#pragma once

#include "QORBaseUnknown.h"
#include "QORVar.h"

class QORGeoFactory;
class QORSoftwareConfiguration;
class QORTopData;

/// Skill values of the factories' skill argument. Every operator of this library runs the same
/// computation whatever the skill; the value is kept (GetSkill) and any integer is accepted.
enum QORSkillValue : int {
  QORSkillBasic = 0,
  QORSkillFull = 1,
};

/// Codes answered by QOROperator::Run and GetRunCode. Each operator's header says which codes it
/// answers and what its results are after each.
enum QOROperatorRunCode : int {
  QORRunNotRun = -1,             ///< Run was not called yet
  QORRunOk = 0,                  ///< the operator ran and its results are set
  QORRunInvalidInput = 1,        ///< an input is missing, NaN, of the wrong kind or degenerate
  QORRunKernelFailure = 2,       ///< the kernel computation failed (or raised)
  QORRunNoSolution = 3,          ///< the computation ran and found nothing to answer
  QORRunToleranceNotReached = 4, ///< no result within the tolerance (and the other bounds set)
  QORRunNotClosed = 5,           ///< a shell to close keeps free edges
  QORRunNotConnected = 6,        ///< pieces that must chain (a wire's curves) do not meet
};

/// Every operator is made by a factory function (which answers null when its inputs cannot make
/// one), holds one creation reference owned by the caller, and is used as:
///
///   QORSoftwareConfiguration* configuration = new QORSoftwareConfiguration;
///   QORTopData* data = new QORTopData(configuration);          // topological operators only
///   QORSomeOperator* op = QORCreateSome(container, configuration, ...);
///   configuration->Release();                                   // the operator keeps its own
///   if (op) { op->SetSomething(...); if (op->Run() == QORRunOk) read(op->GetResult()); }
///   if (op) op->Remove();                                       // or delete op
///   data->Release();
///
/// The operator holds a reference on its container, configuration and topological data for as
/// long as it lives, so the caller may release its own at once. Results made in the container
/// (curves, surfaces, points, bodies) are roots of the container: the container keeps them after
/// the operator is removed, and the caller removes them from the container when it no longer
/// wants them. The operator also holds a reference on each result it answers, so a result stays
/// valid while the operator lives even if the caller removed it from the container.
///
/// Run never raises: a kernel failure (an OpenCASCADE exception or a platform error met inside)
/// gives QORRunKernelFailure with empty results; after another failing code the results are as
/// the operator's header says. Options set after a Run apply to the next Run.
class QOROperator : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QOROperator)
public:
  ~QOROperator() override;
  QOROperator(const QOROperator&) = delete;
  QOROperator& operator=(const QOROperator&) = delete;

  /// Runs the operator on its inputs and options; returns the run code (QOROperatorRunCode,
  /// documented per operator) and keeps it for GetRunCode. Results of an earlier run are dropped
  /// first.
  int Run();
  /// The code of the last Run; QORRunNotRun before the first.
  int GetRunCode() const { return _runCode; }
  /// Releases the caller's reference: the operator is deleted unless another handle holds it.
  /// The results it made stay in their container. Do not use the operator afterwards.
  void Remove();

  /// The container the operator makes its results in (held by the operator); null for the
  /// operators that make nothing and were given none.
  QORGeoFactory* GetContainer() const { return _container.Ptr(); }
  /// The software configuration (held by the operator; the topological data's when the operator
  /// was made on data only); may be null.
  QORSoftwareConfiguration* GetSoftwareConfiguration() const;
  /// The topological data (held by the operator), or null.
  QORTopData* GetTopData() const { return _data.Ptr(); }
  /// The skill given to the factory.
  int GetSkill() const { return _skill; }

protected:
  QOROperator(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
              QORTopData* data = nullptr, int skill = QORSkillFull);
  /// The operator's own computation: clears and sets the results, returns the run code. Kernel
  /// exceptions may pass through; Run turns them into QORRunKernelFailure.
  virtual int RunOperator() = 0;
  /// Drops the results of the last run (called by Run before RunOperator and after a failure).
  virtual void ClearResults() = 0;

private:
  QOR_var<QORGeoFactory> _container;
  QOR_var<QORSoftwareConfiguration> _configuration;
  QOR_var<QORTopData> _data;
  int _skill;
  int _runCode = QORRunNotRun;
};

using QOROperator_var = QOR_var<QOROperator>;
