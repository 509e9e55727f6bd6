// Base of the geometric modeler's operators.
#include "QOROperator.h"

#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"

#include <Standard_Failure.hxx>

#include <new>

QOR_IMPLEMENT_CLASS(QOROperator, QORClassPlain, QORBaseUnknown, QORNullLateType, "Operators")

QOROperator::QOROperator(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                         QORTopData* data, int skill)
    : _container(container), _configuration(configuration), _data(data), _skill(skill) {}

QOROperator::~QOROperator() = default;

QORSoftwareConfiguration* QOROperator::GetSoftwareConfiguration() const {
  if (_configuration)
    return _configuration.Ptr();
  return _data ? _data->GetSoftwareConfiguration() : nullptr;
}

int QOROperator::Run() {
  ClearResults();
  try {
    _runCode = RunOperator();
    return _runCode;
  } catch (const Standard_Failure&) {
  } catch (const std::bad_alloc&) {
  } catch (...) {
    // A platform error raised by a modeler call inside the computation is a failure of this run;
    // any other exception is not ours to absorb and passes on.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
  }
  ClearResults();
  _runCode = QORRunKernelFailure;
  return _runCode;
}

void QOROperator::Remove() { Release(); }
