// The healing component's library: what a host calls to offer healing.
#pragma once

/// Records the healing component under the name "PLYXHealingImpl" (QORRegisterComponent), where
/// QORInstantiateComponent finds it for QORIExchangeHealing. A host calls it once at start-up;
/// calling it again changes nothing. Returns whether the component is recorded.
bool QORHealingRegisterComponent();
