// Recording of the healing component.
#include "QORHealing.h"

#include "PLYXHealingImpl.h"
#include "QORComponent.h"

bool QORHealingRegisterComponent() {
  return QORRegisterComponent(PLYXHealingImpl::kComponentName, &PLYXHealingImpl::Make);
}
